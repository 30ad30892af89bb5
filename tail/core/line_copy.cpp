#include "line_copy.h"

#include "special_bytes.h"
#include "word_bytes.h"

namespace {

// Copies the bytes before the first special byte in [from, to) to out and gives where that byte
// is, or to: eight bytes at a time while a word holds none, the rest one at a time. Any of out's
// first (to - from) bytes may be written. `high` is set when a byte copied is 0x80 or above.
const char* CopyToSpecial(const char* from, const char* to, char* out, bool& high) {
  uint64_t seen = 0;
  for (; static_cast<size_t>(to - from) >= kWordBytes; from += kWordBytes, out += kWordBytes) {
    const uint64_t word = LoadWord(from);
    if (SpecialBytes(word)) break;
    StoreWord(out, word);
    seen |= word;
  }
  unsigned char seenByte = 0;
  for (; from < to && !IsSpecial(*from); ++from, ++out) {
    *out = *from;
    seenByte |= static_cast<unsigned char>(*from);
  }
  high = high || HighBytes(seen) != 0 || seenByte >= 0x80;
  return from;
}

}  // namespace

const char* CopyLines(const char* at, const char* end, size_t pieceChars, char*& out, char* outEnd, bool& high) {
  char* to = out;
  for (;;) {
    const char* limit = static_cast<size_t>(end - at) > pieceChars ? at + pieceChars : end;
    if (outEnd - to < (limit - at) + 2) break;
    const char* special = CopyToSpecial(at, limit, to, high);
    if (special == limit) break;  // the piece would be full, or the line goes on past end
    const char* next = AfterLineEnd(special, end);
    if (!next) break;
    to += special - at;
    to[0] = '\r';
    to[1] = '\n';
    to += 2;
    at = next;
  }
  out = to;
  return at;
}
