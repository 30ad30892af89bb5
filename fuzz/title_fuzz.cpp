// The window title for any size, path and buffer: a prefix of the whole text, the path shown as
// UTF-8 whatever its bytes, NUL-terminated inside the buffer, cut at most three bytes early and
// only to keep a character whole.
//
// Input: size (8 bytes), buffer size (2 bytes), then the path.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "platform/path_display.h"
#include "title.h"
#include "utf8_check.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes the sequence that lead byte c opens takes; 1 for bytes that open none.
size_t ClaimedLength(unsigned char c) {
  if (c >= 0xC0 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF7) return 4;
  return 1;
}

// True when text[0, cut) ends inside a well-formed multi-byte sequence of text.
bool CutSplitsCharacter(const std::string& text, size_t cut) {
  for (size_t start = cut >= 3 ? cut - 3 : 0; start < cut; ++start) {
    const size_t length = ClaimedLength(static_cast<unsigned char>(text[start]));
    if (length == 1 || start + length <= cut || start + length > text.size()) continue;
    bool whole = true;
    for (size_t i = start + 1; i < start + length; ++i)
      whole = whole && IsContinuation(static_cast<unsigned char>(text[i]));
    if (whole) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int64_t fileSize = static_cast<int64_t>(input.Bytes8());
  const size_t outSize = (input.Byte() << 8 | input.Byte()) % 1100;
  std::string path(input.Rest());
  path = path.substr(0, path.find('\0'));

  const std::string shown = PathForDisplay(path);
  FUZZ_CHECK(CheckUtf8(shown.data(), shown.data() + shown.size()).valid, "the path shows as UTF-8: " + shown);
  const std::string whole = std::string(kTitlePrefix) + " - " + std::to_string(fileSize / 1024) + "KB (" +
                            std::to_string(fileSize) + "byte) " + (path.empty() ? "" : "-") + " " + shown;

  std::unique_ptr<char[]> out(new char[outSize == 0 ? 1 : outSize]);
  if (outSize == 0) out[0] = 'X';
  FormatTitle(out.get(), outSize, kTitlePrefix, fileSize, path.c_str());
  if (outSize == 0) {
    FUZZ_CHECK(out[0] == 'X', "an empty buffer is not written");
    return 0;
  }
  const size_t length = strnlen(out.get(), outSize);
  FUZZ_CHECK(length < outSize, "the title is NUL-terminated inside its buffer");
  const std::string title(out.get(), length);
  FUZZ_CHECK(whole.compare(0, length, title) == 0, "'" + title + "' begins '" + whole + "'");
  if (whole.size() < outSize) {
    FUZZ_CHECK(length == whole.size(), "a title that fits is whole");
    return 0;
  }
  const size_t room = outSize - 1;
  FUZZ_CHECK(length + 3 >= room, "cut at most three bytes early");
  FUZZ_CHECK(!CutSplitsCharacter(whole, length), "cut inside a character: '" + title + "'");
  if (length < room) {
    // Backing up is only for the start of a sequence that the room would cut.
    const unsigned char lead = static_cast<unsigned char>(whole[length]);
    FUZZ_CHECK(ClaimedLength(lead) > 1 && length + ClaimedLength(lead) > room,
               "backed up without cause: '" + title + "'");
    for (size_t i = length + 1; i < room; ++i)
      FUZZ_CHECK(IsContinuation(static_cast<unsigned char>(whole[i])), "backed up over a lead byte");
  }
  return 0;
}
