// A plain model of how the tail snapshot is built from a file's bytes, written byte by byte for
// clarity rather than speed, so that the real reader can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding_choice.h"

// What the text view shows for a file holding `file` read from `start` on (at most rawLimit
// bytes of it), in the encoding of `choice` (brought up to date here by the reader's own rule),
// the locale's codeset being `codeset`,
// with a text buffer of bufferSize bytes (the snapshot takes at most bufferSize - 1).
std::string ReferenceTailSnapshot(std::string_view file, std::int64_t start, std::int64_t rawLimit,
                                  EncodingChoice& choice, const char* codeset, std::size_t bufferSize);
