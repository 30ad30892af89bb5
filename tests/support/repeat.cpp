/*
 * Joins `count` copies of `unit`, reserving the full length first; zero gives an empty string.
 */
#include "support/repeat.h"

std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}
