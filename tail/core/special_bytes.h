// The bytes at which a piece's text stops being plain: line feed, CR, NUL and the end-of-text
// byte 0x1A, found eight bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "word_bytes.h"

inline constexpr char kEndOfText = 0x1A;

inline bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == '\0' || c == kEndOfText; }

// The special bytes of a word, marked as in word_bytes.h. Bytes at or below 0x1A are few in text:
// only a word that holds one is tested for the four.
constexpr uint64_t SpecialBytes(uint64_t word) {
  if (BytesBelow(word, kEndOfText + 1) == 0) return 0;
  return ZeroBytes(word) | ZeroBytes(word ^ Repeated('\n')) | ZeroBytes(word ^ Repeated('\r')) |
         ZeroBytes(word ^ Repeated(kEndOfText));
}

// The first special byte in [from, to), or to. It reads nothing outside the range.
inline const char* FindSpecial(const char* from, const char* to) {
  for (; static_cast<size_t>(to - from) >= kWordBytes; from += kWordBytes)
    if (const uint64_t marks = SpecialBytes(LoadWord(from))) return from + FirstMarked(marks);
  while (from < to && !IsSpecial(*from)) ++from;
  return from;
}

// Where the next piece starts when the special byte at `special`, before `end`, ends a plain
// line's piece: past its line feed or CR LF. nullptr when it ends no line (a NUL, a lone CR,
// 0x1A, or a CR whose next byte is not read yet).
inline const char* AfterLineEnd(const char* special, const char* end) {
  if (*special == '\n') return special + 1;
  if (*special == '\r' && special + 1 < end && special[1] == '\n') return special + 2;
  return nullptr;
}
