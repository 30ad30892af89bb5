// The snapshot built from the bytes of a file's tail window, wherever they come from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"
#include "encoding_choice.h"

// Builds in buffer the text shown for the bytes of source from `start` on, reading at most
// `rawLimit` of them, and returns its length. When start is inside the file, the partial first
// line there is dropped. The text is read in the encoding of `choice`, brought up to date here: a
// byte-order mark at the source's start decides; else the text shown chooses among UTF-8, CP932
// and EUC-JP (see JudgeNewText), the locale's `codeset` breaking a tie, and while nothing is
// chosen it reads as UTF-8. The snapshot is UTF-8, NUL-terminated within bufferSize; when it does
// not fit, its last whole lines that fit are kept.
size_t BuildSnapshot(ByteSource& source, int64_t start, int64_t rawLimit, EncodingChoice& choice, const char* codeset,
                     char* buffer, size_t bufferSize);
