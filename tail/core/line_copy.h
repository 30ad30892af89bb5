// Plain lines of text that is shown as it is, searched and copied in one pass: the quick way
// through a chunk of them.
#pragma once

#include <cstddef>

// Copies the lines at the start of [at, end) to out while each is a whole piece of at most
// pieceChars characters that a line feed or CR LF ends, with no NUL, lone CR or 0x1A in it, and
// fits in [out, outEnd) with the CR LF it is given in place of its end; out moves on past them.
// Gives where the first line not copied starts. `high` is set when a byte of the bytes looked at
// may be 0x80 or above, and left as it is when none is. Bytes of outEnd's room past the lines
// copied may be written too.
const char* CopyLines(const char* at, const char* end, size_t pieceChars, char*& out, char* outEnd, bool& high);
