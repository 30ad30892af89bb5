#include "tail/encoding_choice.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool IsUtf16(TextEncoding encoding) { return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be; }

// The raw bytes of the window, up to the 0x1A that ends the text.
std::string ReadWindow(ByteSource& source, int64_t from, int64_t limit) {
  std::string bytes;
  RawRange range(source, from, limit);
  for (;;) {
    const size_t had = bytes.size();
    bytes.resize(had + 65536);
    const size_t got = range.Read(bytes.data() + had, 65536);
    bytes.resize(had + got);
    if (got == 0) break;
  }
  bytes.resize(std::min(bytes.size(), bytes.find('\x1A')));
  return bytes;
}

// Where the shown text of a window that starts inside the file begins: after its partial first
// line, however long. A window that is all one line starts at its first byte below 0x40, which in
// each candidate is a character of its own, never the inside of one.
size_t ShownTextStart(std::string_view window) {
  const size_t lineFeed = window.find('\n');
  if (lineFeed != std::string_view::npos) return lineFeed + 1;
  const auto low = std::find_if(window.begin(), window.end(), [](char byte) { return byte >= 0 && byte < 0x40; });
  return static_cast<size_t>(low - window.begin());
}

}  // namespace

bool NoteFirstBytes(EncodingChoice& choice, std::string_view firstBytes) {
  const std::string_view known(choice.firstBytes, choice.firstLength);
  const size_t common = std::min(known.size(), firstBytes.size());
  if (known.substr(0, common) != firstBytes.substr(0, common)) choice = {};
  if (firstBytes.size() > choice.firstLength) {
    choice.firstLength = std::min(firstBytes.size(), sizeof choice.firstBytes);
    std::memcpy(choice.firstBytes, firstBytes.data(), choice.firstLength);
  }
  const TextEncoding marked = EncodingFromBom(firstBytes);
  if (marked != TextEncoding::Undecided)
    choice.encoding = marked;
  else if (IsUtf16(choice.encoding))  // the mark was cut off: the text decides now
    choice.encoding = TextEncoding::Undecided;
  return marked != TextEncoding::Undecided;
}

void JudgeNewText(ByteSource& source, int64_t from, int64_t limit, bool insideFile, EncodingChoice& choice,
                  const char* codeset) {
  // Where the text judged before ends inside the window, a line starts there: only what follows
  // is read.
  const bool lineStartKnown = choice.judgedTo > from;
  const int64_t readFrom = lineStartKnown ? choice.judgedTo : from;
  const std::string read = ReadWindow(source, readFrom, limit - (readFrom - from));
  const size_t newAt = lineStartKnown || !insideFile ? 0 : ShownTextStart(read);
  const std::string_view newText = std::string_view(read).substr(newAt);

  const TextEvidence evidence = ScoreText(newText);
  if (choice.encoding == TextEncoding::Undecided) {
    choice.encoding = ChooseEncoding(evidence, codeset);
  } else if (ContradictsChoice(evidence, choice.encoding)) {
    const std::string window = ReadWindow(source, from, limit);
    const std::string_view shown = std::string_view(window).substr(insideFile ? ShownTextStart(window) : 0);
    choice.encoding = ChooseEncoding(ScoreText(shown), codeset);
  }

  const size_t lastLineFeed = newText.substr(0, evidence.judged).rfind('\n');
  const size_t judgedLines = lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
  choice.judgedTo = readFrom + static_cast<int64_t>(newAt + judgedLines);
}
