/*
 * Builds the full, uncut title that window tests compare against.
 */
#include "support/window_title.h"

// Whole KB round down (1023 gives 0KB); an empty path leaves two trailing blanks.
std::string MainWindowTitle(std::int64_t size, const std::string& path) {
  return "Lorvane  by ぬれほ - " + std::to_string(size / 1024) + "KB (" + std::to_string(size) + "byte) " +
         (path.empty() ? "" : "-") + " " + path;
}
