// The snapshot of the end of the watched file, as the text view shows it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoding_choice.h"

// Files larger than this show only their last this many bytes, less the partial first line.
inline constexpr int64_t kTailWindowBytes = 102400;
inline constexpr size_t kTextBufferBytes = 1048576;
inline constexpr char kMissingFileText[] = "ファイルが存在しません。";

// Rebuilds the snapshot of path in buffer and returns its length. It holds at most the last
// kTailWindowBytes of what the file holds when it is opened, less their partial first line when
// the file is larger; what is written after that shows at the next read. The text is read as text: CR LF reads as
// LF, 0x1A ends the text, a line is cut into pieces of at most 4091 characters (never inside
// one), each piece shows only up to its first NUL and ends with CR LF. It is read in the encoding
// of `choice`, brought up to date here (see BuildSnapshot), and shown as UTF-8. A file that
// cannot be opened, and anything that is no regular file (which is not opened), gives
// kMissingFileText.
// The text is always NUL-terminated within bufferSize; when it does not fit, its last whole lines
// that fit are kept.
size_t ReadTailSnapshot(const char* path, EncodingChoice& choice, char* buffer, size_t bufferSize);

// The same for a file seen for the first time: its encoding is chosen afresh.
inline size_t ReadTailSnapshot(const char* path, char* buffer, size_t bufferSize) {
  EncodingChoice choice;
  return ReadTailSnapshot(path, choice, buffer, bufferSize);
}
