// The main window's title: program name, size of the last snapshot and the current file.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kTitlePrefix[] = "Lorvane  by ぬれほ";  // two blanks before "by"

// "%s - %dKB (%dbyte) %s %s" with 64-bit numbers: prefix, size / 1024 (truncating), size,
// "-" (or "" when curFile is empty) and curFile as PathForDisplay shows it. Output longer than
// outSize - 1 bytes is cut there, or earlier so that no UTF-8 character is split.
void FormatTitle(char* out, size_t outSize, const char* prefix, int64_t size, const char* curFile);
