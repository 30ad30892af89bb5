#include "japanese_tables.h"

#include <iconv.h>

#include <algorithm>
#include <memory>

namespace {

// Converts the bytes of one character; the table entry, or 0 when iconv takes them for none.
uint32_t Entry(iconv_t cd, const unsigned char* bytes, size_t length) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[3];
  for (size_t i = 0; i < length; ++i) in[i] = static_cast<char>(bytes[i]);
  char out[8];
  char* inAt = in;
  size_t inLeft = length;
  char* outAt = out;
  size_t outLeft = sizeof out;
  if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return 0;
  const size_t utf8Length = sizeof out - outLeft;
  if (utf8Length == 0 || utf8Length > 3) return 0;  // every character of these sets is in the BMP
  uint32_t entry = static_cast<uint32_t>(utf8Length) << 24;
  for (size_t i = 0; i < utf8Length; ++i) entry |= static_cast<uint32_t>(static_cast<unsigned char>(out[i])) << (8 * i);
  return entry;
}

// Fills table[index] for each index whose bytes `bytesOf` gives, through iconv from `encoding`.
// Without the converter (a C library without it) the table stays empty: every such byte then
// reads as no character.
template <class BytesOf>
std::unique_ptr<CharacterTable> Build(const char* encoding, unsigned first, unsigned last, BytesOf bytesOf) {
  auto table = std::make_unique<CharacterTable>();
  const iconv_t cd = iconv_open("UTF-8", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (unsigned index = first; index <= last; ++index) {
    unsigned char bytes[3];
    if (const size_t length = bytesOf(index, bytes)) table->entries[index] = Entry(cd, bytes, length);
  }
  iconv_close(cd);
  return table;
}

bool InRange(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

// Whether an entry's character is one of private use (U+E000-U+F8FF: EE 80 80 - EF A3 BF).
bool IsPrivateUse(uint32_t entry) {
  const unsigned first = entry & 0xFF;
  const unsigned second = entry >> 8 & 0xFF;
  return first == 0xEE || (first == 0xEF && second < 0xA4);
}

}  // namespace

std::unique_ptr<CharacterTable> MakeCp932Table() {
  auto table = Build("CP932", 0x0000, 0xFCFC, [](unsigned index, unsigned char* bytes) -> size_t {
    const unsigned lead = index >> 8;
    const unsigned trail = index & 0xFF;
    if (lead == 0) {
      bytes[0] = static_cast<unsigned char>(trail);
      return 1;
    }
    const bool isLead = InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC);
    const bool isTrail = InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC);
    if (!isLead || !isTrail) return 0;
    bytes[0] = static_cast<unsigned char>(lead);
    bytes[1] = static_cast<unsigned char>(trail);
    return 2;
  });
  // The single bytes were built at lead 0, where no pair is.
  std::copy(table->entries, table->entries + 256, table->singles);
  std::fill(table->entries, table->entries + 256, 0);
  return table;
}

std::unique_ptr<CharacterTable> MakeEucJpTable() {
  const auto pair = [](unsigned index, unsigned char* bytes) -> size_t {
    const unsigned lead = index >> 8;
    const unsigned trail = index & 0xFF;
    if (!(lead == 0x8E || InRange(lead, 0xA1, 0xFE)) || !InRange(trail, 0xA1, 0xFE)) return 0;
    bytes[0] = static_cast<unsigned char>(lead);
    bytes[1] = static_cast<unsigned char>(trail);
    return 2;
  };
  auto table = Build("EUC-JP", 0x8EA1, 0xFEFE, pair);
  // Windows' own EUC-JP adds NEC's row 13 (①, ㌔ and the like), which converters such as nkf
  // write too; glibc's plain EUC-JP has none of it. Its other additions are of private use.
  const auto windows = Build("EUC-JP-MS", 0x8EA1, 0xFEFE, pair);
  for (unsigned index = 0x8EA1; index <= 0xFEFE; ++index)
    if (table->entries[index] == 0 && !IsPrivateUse(windows->entries[index]))
      table->entries[index] = windows->entries[index];
  return table;
}

std::unique_ptr<CharacterTable> MakeEucJpSupplementTable() {
  return Build("EUC-JP", 0xA1A1, 0xFEFE, [](unsigned index, unsigned char* bytes) -> size_t {
    const unsigned second = index >> 8;
    const unsigned third = index & 0xFF;
    if (!InRange(second, 0xA1, 0xFE) || !InRange(third, 0xA1, 0xFE)) return 0;
    bytes[0] = 0x8F;
    bytes[1] = static_cast<unsigned char>(second);
    bytes[2] = static_cast<unsigned char>(third);
    return 3;
  });
}
