/*
 * Tests the character after "ja", so "jam" fails; null gives false.
 */
#include "japanese_locale.h"

#include <cstring>

bool IsJapaneseLocale(const char* locale) {
  return locale != nullptr && std::strncmp(locale, "ja", 2) == 0 &&
         (locale[2] == '\0' || std::strchr("_.@", locale[2]) != nullptr);
}
