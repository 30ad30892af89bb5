// A plain model of how the tail snapshot is built from a file's bytes, written byte by byte for
// clarity rather than speed, so that the real reader can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the text view shows for a regular file holding `file` when the status call reported
// statusSize, with a text buffer of bufferSize bytes (the snapshot takes at most bufferSize - 1).
std::string ReferenceTailSnapshot(std::string_view file, std::int64_t statusSize,
                                  std::size_t bufferSize);
