#include "utf8_check.h"

#include "text_units.h"
#include "word_bytes.h"

// Walks the bytes a character at a time, as Utf8Unit reads them: ASCII, most of a log even in
// Japanese, goes eight bytes at a time while a word holds no high byte; any other character must
// be whole and well-formed. An ill-formed one decides the answer, so the walk stops there (a
// high byte has been seen by then, so the text is not ASCII either).
Utf8Check CheckUtf8(const char* begin, const char* end) {
  Utf8Check check{true, true};
  const auto* at = reinterpret_cast<const unsigned char*>(begin);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  while (at < stop) {
    if (static_cast<size_t>(stop - at) >= kWordBytes && HighBytes(LoadWord(at)) == 0) {
      at += kWordBytes;
      continue;
    }
    if (*at < 0x80) {
      ++at;
      continue;
    }
    check.ascii = false;
    const TextUnit unit = Utf8Unit(at, static_cast<size_t>(stop - at));
    if (unit.kind != TextUnit::kCharacter) {  // ill-formed, or cut short by the end
      check.valid = false;
      return check;
    }
    at += unit.length;
  }
  return check;
}

std::size_t UnfinishedUtf8Length(const char* begin, const char* end) {
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  const std::size_t length = static_cast<std::size_t>(end - begin);
  for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
    const unsigned char byte = stop[-static_cast<std::ptrdiff_t>(back)];
    if ((byte & 0xC0) == 0x80) continue;  // a continuation: its lead is further back
    return Utf8Unit(stop - back, back).kind == TextUnit::kUnfinished ? back : 0;
  }
  return 0;
}
