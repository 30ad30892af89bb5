#include "title.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/path_display.h"

namespace {

// Length of the UTF-8 sequence that lead byte c starts; 1 for ASCII and for bytes that start
// no sequence, so text that is not UTF-8 is cut where it falls.
size_t SequenceLength(unsigned char c) {
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// The end, at most `end`, of the last whole UTF-8 character in text[0, end).
size_t BackUpToCharacterEnd(const char* text, size_t end) {
  if (end == 0) return 0;
  size_t lead = end - 1;
  while (lead > 0 && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
  return lead + SequenceLength(static_cast<unsigned char>(text[lead])) > end ? lead : end;
}

}  // namespace

void FormatTitle(char* out, size_t outSize, const char* prefix, int64_t size, const char* curFile) {
  if (outSize == 0) return;
  const char* separator = curFile[0] != '\0' ? "-" : "";
  const std::string shown = PathForDisplay(curFile);
  int length = std::snprintf(out, outSize, "%s - %" PRId64 "KB (%" PRId64 "byte) %s %s", prefix, size / 1024, size,
                             separator, shown.c_str());
  if (length < 0) {
    out[0] = '\0';
  } else if (static_cast<size_t>(length) >= outSize) {
    out[BackUpToCharacterEnd(out, outSize - 1)] = '\0';
  }
}
