// The snapshot built from the bytes of a file's tail window, wherever they come from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tail/byte_source.h"
#include "tail/text_encoding.h"

// Builds in buffer the text shown for the bytes of source from `start` on, reading at most
// `rawLimit` of them, and returns its length. When start is inside the file, the partial first
// line there is dropped. The text is read in `encoding`; an Undecided one is chosen here from a
// byte-order mark at the source's start, else from the text after the partial first line (the
// locale's `codeset` breaking a tie between EUC-JP and CP932), and stays undecided while that
// text is plain ASCII (AsciiSoFar once the source's start is known to hold no mark). The snapshot
// is UTF-8, NUL-terminated within bufferSize; when it does not fit, its last whole lines that fit
// are kept.
size_t BuildSnapshot(ByteSource& source, int64_t start, int64_t rawLimit, TextEncoding& encoding, const char* codeset,
                     char* buffer, size_t bufferSize);
