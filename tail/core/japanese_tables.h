// The characters of CP932 and EUC-JP as UTF-8, the way glibc's iconv converts them, taken from
// iconv once on first use so that a snapshot converts by table lookup.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

// One entry per byte pair: the character's UTF-8 bytes (the first in the lowest byte) and, in the
// top byte, how many there are; 0 for bytes that are no character, and so for every pair whose
// first byte starts none (a NUL or any ASCII among them). Single bytes have entries of their own.
struct CharacterTable {
  uint32_t entries[65536];
  uint32_t singles[256];
};

std::unique_ptr<CharacterTable> MakeCp932Table();
std::unique_ptr<CharacterTable> MakeEucJpTable();
std::unique_ptr<CharacterTable> MakeEucJpSupplementTable();

// A double-byte character's index: lead << 8 | trail.
inline unsigned PairIndex(const unsigned char* at) {
  uint16_t bytes;
  std::memcpy(&bytes, at, 2);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  bytes = __builtin_bswap16(bytes);
#endif
  return bytes;
}

// Index: PairIndex; singles: half-width katakana and the other bytes that are characters alone.
inline const CharacterTable& Cp932Table() {
  static const std::unique_ptr<CharacterTable> table = MakeCp932Table();
  return *table;
}
// Index: PairIndex, for JIS X 0208 and (lead 0x8E) half-width katakana; no singles.
inline const CharacterTable& EucJpTable() {
  static const std::unique_ptr<CharacterTable> table = MakeEucJpTable();
  return *table;
}
// Index: PairIndex of the second and third bytes of a three-byte character (lead 0x8F, JIS X
// 0212).
inline const CharacterTable& EucJpSupplementTable() {
  static const std::unique_ptr<CharacterTable> table = MakeEucJpSupplementTable();
  return *table;
}
