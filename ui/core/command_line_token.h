// Picking one blank-separated token out of the process's command line.
#pragma once

#include <cstddef>

// Token n (counting from 1) of line, copied into out (outSize bytes, NUL-terminated), when line holds
// exactly n tokens; otherwise out is left empty. Returns the position where the scan stopped.
//
// Only the blank (0x20) separates tokens. A token opening with '"' runs to the next '"' (consumed)
// or to the end of the line, and the character after a closing quote starts the next token even
// without a blank. A token n longer than outSize - 1 bytes is refused rather than cut, so a path
// never turns into a different one.
const char* GetCommandLineToken(const char* line, char* out, size_t outSize, int n);
