#include "encoding_choice.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The raw bytes of the window, up to the 0x1A that ends the text. Read into memory left as it
// comes, since only the pages the bytes fill are then touched.
class WindowBytes {
 public:
  WindowBytes(ByteSource& source, int64_t from, int64_t limit)
      : m_room(static_cast<size_t>(std::max<int64_t>(limit, 0))), m_bytes(new char[m_room]) {
    RawRange range(source, from, limit);
    while (const size_t got = range.Read(m_bytes.get() + m_length, m_room - m_length)) m_length += got;
    m_length = std::min(m_length, Text().find('\x1A'));
  }
  std::string_view Text() const { return {m_bytes.get(), m_length}; }

 private:
  size_t m_room;
  std::unique_ptr<char[]> m_bytes;
  size_t m_length = 0;
};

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
  const WindowBytes readBytes(source, readFrom, limit - (readFrom - from));
  const std::string_view read = readBytes.Text();
  const size_t newAt = lineStartKnown || !insideFile ? 0 : ShownTextStart(read);
  const std::string_view newText = read.substr(newAt);

  const TextEvidence evidence = ScoreText(newText);
  if (choice.encoding == TextEncoding::Undecided) {
    choice.encoding = ChooseEncoding(evidence, codeset);
  } else if (ContradictsChoice(evidence, choice.encoding)) {
    const WindowBytes windowBytes(source, from, limit);
    const std::string_view window = windowBytes.Text();
    const std::string_view shown = window.substr(insideFile ? ShownTextStart(window) : 0);
    choice.encoding = ChooseEncoding(ScoreText(shown), codeset);
  }

  const size_t lastLineFeed = newText.substr(0, evidence.judged).rfind('\n');
  const size_t judgedLines = lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
  choice.judgedTo = readFrom + static_cast<int64_t>(newAt + judgedLines);
}
