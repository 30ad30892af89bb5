// Text read one unit at a time in UTF-8, CP932 or EUC-JP: a character, the bytes of a
// character that cannot be (shown as U+FFFD), or the start of a character that the available
// bytes do not finish. Line feeds, CRs and NULs are ASCII in all three, so a unit never holds one
// unless it is that character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "japanese_tables.h"

struct TextUnit {
  enum Kind : uint8_t { kCharacter, kInvalid, kUnfinished };
  Kind kind;
  uint8_t length;  // bytes taken; for kUnfinished, all that were available
  uint32_t utf8;   // kCharacter: its UTF-8 bytes, the first in the lowest byte
};

inline constexpr uint32_t kReplacementUtf8 = 0xBDBFEF;  // U+FFFD

inline uint8_t Utf8LengthOf(uint32_t utf8) { return utf8 < 0x100 ? 1 : utf8 < 0x10000 ? 2 : utf8 < 0x1000000 ? 3 : 4; }

namespace text_units {

inline bool InRange(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

inline TextUnit Character(uint8_t length, uint32_t utf8) { return {TextUnit::kCharacter, length, utf8}; }
inline TextUnit Invalid(uint8_t length) { return {TextUnit::kInvalid, length, 0}; }
inline TextUnit Unfinished(size_t available) { return {TextUnit::kUnfinished, static_cast<uint8_t>(available), 0}; }
inline TextUnit FromTable(uint32_t entry, uint8_t length) {
  return entry ? Character(length, entry & 0xFFFFFF) : Invalid(length);
}

}  // namespace text_units

// UTF-8 as the Unicode standard reads it: an ill-formed sequence is one unit up to the byte that
// cannot continue it (the "maximal subpart"), so a lead byte always starts a unit.
inline TextUnit Utf8Unit(const unsigned char* at, size_t available) {
  using namespace text_units;
  const unsigned lead = at[0];
  if (lead < 0x80) return Character(1, lead);
  unsigned need = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    need = 1;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // shorter forms are overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return Invalid(1);
  }
  uint32_t utf8 = lead;
  for (unsigned i = 1; i <= need; ++i) {
    if (i >= available) return Unfinished(available);
    const unsigned byte = at[i];
    if (!InRange(byte, low, high)) return Invalid(static_cast<uint8_t>(i));
    utf8 |= byte << (8 * i);
    low = 0x80;
    high = 0xBF;
  }
  return Character(static_cast<uint8_t>(need + 1), utf8);
}

// CP932: ASCII, half-width katakana 0xA1-0xDF, and a lead byte (0x81-0x9F, 0xE0-0xFC) with a
// trail byte (0x40-0x7E, 0x80-0xFC). A lead with no trail after it is a unit on its own.
inline TextUnit Cp932Unit(const unsigned char* at, size_t available) {
  using namespace text_units;
  const unsigned lead = at[0];
  if (lead < 0x80) return Character(1, lead);
  const CharacterTable& table = Cp932Table();
  if (!InRange(lead, 0x81, 0x9F) && !InRange(lead, 0xE0, 0xFC)) return FromTable(table.singles[lead], 1);
  if (available < 2) return Unfinished(available);
  const unsigned trail = at[1];
  if (!InRange(trail, 0x40, 0x7E) && !InRange(trail, 0x80, 0xFC)) return Invalid(1);
  return FromTable(table.entries[PairIndex(at)], 2);
}

// EUC-JP: ASCII, two bytes 0xA1-0xFE (JIS X 0208), 0x8E and one (half-width katakana), 0x8F and
// two (JIS X 0212).
inline TextUnit EucJpUnit(const unsigned char* at, size_t available) {
  using namespace text_units;
  const unsigned lead = at[0];
  if (lead < 0x80) return Character(1, lead);
  if (lead != 0x8E && lead != 0x8F && !InRange(lead, 0xA1, 0xFE)) return Invalid(1);
  if (available < 2) return Unfinished(available);
  const unsigned second = at[1];
  if (!InRange(second, 0xA1, 0xFE)) return Invalid(1);
  if (lead != 0x8F) return FromTable(EucJpTable().entries[PairIndex(at)], 2);
  if (available < 3) return Unfinished(available);
  const unsigned third = at[2];
  if (!InRange(third, 0xA1, 0xFE)) return Invalid(2);
  return FromTable(EucJpSupplementTable().entries[PairIndex(at + 1)], 3);
}

// The encodings as a snapshot is decoded from them: a unit at a time, and for the double-byte
// ones a lead byte whose character with the byte after it is one look-up in a table (Pairs, with
// IsPairLead for the bytes that lead one), only where kHasPairs says there is one.
struct Utf8Units {
  static constexpr bool kLeadStartsUnit = true;  // continuation bytes are never leads
  static constexpr bool kHasPairs = false;
  static TextUnit Unit(const unsigned char* at, size_t available) { return Utf8Unit(at, available); }
};

struct Cp932Units {
  static constexpr bool kLeadStartsUnit = false;  // a trail byte may look like a lead
  static constexpr bool kHasPairs = true;
  static TextUnit Unit(const unsigned char* at, size_t available) { return Cp932Unit(at, available); }
  static bool IsPairLead(unsigned byte) { return byte - 0x81 < 0x1F || byte - 0xE0 < 0x1D; }  // 0x81-0x9F, 0xE0-0xFC
  static const CharacterTable& Pairs() { return Cp932Table(); }
};

struct EucJpUnits {
  static constexpr bool kLeadStartsUnit = false;
  static constexpr bool kHasPairs = true;
  static TextUnit Unit(const unsigned char* at, size_t available) { return EucJpUnit(at, available); }
  static bool IsPairLead(unsigned byte) { return byte == 0x8E || text_units::InRange(byte, 0xA1, 0xFE); }
  static const CharacterTable& Pairs() { return EucJpTable(); }
};
