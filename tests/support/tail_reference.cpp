#include "tests/support/tail_reference.h"

#include <vector>

namespace {

constexpr std::int64_t kWindowBytes = 102400;
constexpr std::size_t kPieceLimit = 4091;

// Text mode: CR LF becomes LF, a lone CR stays, 0x1A ends the text.
std::string AsText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\x1A') break;
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

// Pieces: up to and including the next LF, at most kPieceLimit characters.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == '\n' || piece.size() == kPieceLimit) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// A piece as shown: up to its first NUL, its LF taken off, CR LF put on.
std::string Shown(const std::string& piece) {
  std::string line;
  for (char c : piece) {
    if (c == '\0') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line + "\r\n";
}

}  // namespace

std::string ReferenceTailSnapshot(std::string_view file, std::int64_t statusSize,
                                  std::size_t bufferSize) {
  if (bufferSize == 0) return "";
  const std::int64_t start = statusSize > kWindowBytes ? statusSize - kWindowBytes : 0;
  const std::string_view raw =
      start < static_cast<std::int64_t>(file.size()) ? file.substr(start) : std::string_view();
  std::vector<std::string> lines;
  const std::vector<std::string> pieces = Pieces(AsText(raw));
  for (std::size_t i = start > 0 ? 1 : 0; i < pieces.size(); ++i) lines.push_back(Shown(pieces[i]));

  // Whole lines from the end, as many as fit.
  std::size_t first = lines.size();
  std::size_t length = 0;
  while (first > 0 && length + lines[first - 1].size() <= bufferSize - 1) length += lines[--first].size();
  std::string kept;
  for (std::size_t i = first; i < lines.size(); ++i) kept += lines[i];
  return kept;
}
