// The main window's title as a user reads it, written out here for the tests to compare with.
#pragma once

#include <cstdint>
#include <string>

// The title for a current file of `size` bytes at `path` (shown as it is: the tests use UTF-8
// paths); with no current file the path is left out and the title ends with two blanks.
std::string MainWindowTitle(std::int64_t size, const std::string& path);
