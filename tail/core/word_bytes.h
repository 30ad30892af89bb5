// Eight bytes at a time in a plain 64-bit word, for the reader's searches. Each test marks every
// byte it finds with that byte's high bit and nothing else, so no carry runs from one byte into
// the next and the first byte marked is the first match on either byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr size_t kWordBytes = sizeof(uint64_t);
inline constexpr uint64_t kHighBits = 0x8080808080808080u;
inline constexpr uint64_t kLowBits = ~kHighBits;  // the lower seven bits of each byte

inline uint64_t LoadWord(const void* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline void StoreWord(void* at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Every byte of the word is `byte`.
constexpr uint64_t Repeated(uint8_t byte) { return 0x0101010101010101u * byte; }

// The bytes that are 0x80 or above.
constexpr uint64_t HighBytes(uint64_t word) { return word & kHighBits; }

// The bytes that are zero: adding 0x7F to a byte's lower seven bits sets its high bit unless
// they are all clear, and no sum leaves its byte.
constexpr uint64_t ZeroBytes(uint64_t word) { return ~(((word & kLowBits) + kLowBits) | word | kLowBits); }

// The bytes below `limit` (1 to 0x80), the same way: adding 0x80 - limit to a byte's lower
// seven bits sets its high bit when they are limit or more.
constexpr uint64_t BytesBelow(uint64_t word, uint8_t limit) {
  return ~(((word & kLowBits) + Repeated(0x80 - limit)) | word) & kHighBits;
}

// Where in memory the first byte marked lies (marks not 0).
inline size_t FirstMarked(uint64_t marks) {
  const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks);
  return static_cast<size_t>(bit) / 8;
}
