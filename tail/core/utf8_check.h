// A look at whether bytes are UTF-8, for the snapshot of a file that is read as UTF-8:
// when they are, they are shown as they are.
#pragma once

#include <cstddef>

struct Utf8Check {
  bool valid;  // every byte belongs to a whole, well-formed character
  bool ascii;  // every byte is below 0x80
};

// The bytes [begin, end), which start at a character boundary.
Utf8Check CheckUtf8(const char* begin, const char* end);

// How many bytes (0 to 3) at the end of [begin, end) are the well-formed start of a character
// that they do not finish.
std::size_t UnfinishedUtf8Length(const char* begin, const char* end);
