// The characters of CP932 and EUC-JP as UTF-8, the way glibc's iconv converts them, taken from
// iconv once on first use so that a snapshot converts by table lookup.
#pragma once

#include <cstdint>
#include <memory>

// One entry per byte pair: the character's UTF-8 bytes (the first in the lowest byte) and, in the
// top byte, how many there are; 0 for bytes that are no character.
struct CharacterTable {
  uint32_t entries[65536];
};

std::unique_ptr<CharacterTable> MakeCp932Table();
std::unique_ptr<CharacterTable> MakeEucJpTable();
std::unique_ptr<CharacterTable> MakeEucJpSupplementTable();

// Index: a single byte, or lead << 8 | trail for a double-byte character.
inline const CharacterTable& Cp932Table() {
  static const std::unique_ptr<CharacterTable> table = MakeCp932Table();
  return *table;
}
// Index: lead << 8 | trail, for JIS X 0208 and (lead 0x8E) half-width katakana.
inline const CharacterTable& EucJpTable() {
  static const std::unique_ptr<CharacterTable> table = MakeEucJpTable();
  return *table;
}
// Index: second << 8 | third byte of a three-byte character (lead 0x8F, JIS X 0212).
inline const CharacterTable& EucJpSupplementTable() {
  static const std::unique_ptr<CharacterTable> table = MakeEucJpSupplementTable();
  return *table;
}
