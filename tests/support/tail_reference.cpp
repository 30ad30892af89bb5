#include "support/tail_reference.h"

#include "support/memory_source.h"

#include <iconv.h>

#include <algorithm>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kPieceLimit = 4091;
const std::string kReplacement = "\xEF\xBF\xBD";

unsigned ByteAt(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool Within(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

// ---- The byte-order mark ----

const std::pair<TextEncoding, std::string_view> kMarks[] = {
    {TextEncoding::Utf8, "\xEF\xBB\xBF"}, {TextEncoding::Utf16Le, "\xFF\xFE"}, {TextEncoding::Utf16Be, "\xFE\xFF"}};

std::size_t MarkLength(TextEncoding encoding, std::string_view file) {
  for (const auto& [marked, mark] : kMarks)
    if (marked == encoding && file.substr(0, mark.size()) == mark) return mark.size();
  return 0;
}

// ---- UTF-16 turned into UTF-8 ----

void AppendUtf8(std::string& text, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | codePoint >> 6);
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | codePoint >> 12);
    text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | codePoint >> 18);
    text += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool IsHighSurrogate(std::uint32_t unit) { return Within(unit, 0xD800, 0xDBFF); }
bool IsLowSurrogate(std::uint32_t unit) { return Within(unit, 0xDC00, 0xDFFF); }

// A half of a pair alone is U+FFFD; a unit or pair that the bytes end inside is left out. After a
// cut, a low surrogate first belongs to a pair the cut fell into: it is left out too.
std::string FromUtf16(std::string_view raw, bool bigEndian, bool afterCut) {
  std::vector<std::uint32_t> units;
  for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
    units.push_back(bigEndian ? ByteAt(raw, at) << 8 | ByteAt(raw, at + 1)
                              : ByteAt(raw, at + 1) << 8 | ByteAt(raw, at));
  std::size_t i = afterCut && !units.empty() && IsLowSurrogate(units[0]) ? 1 : 0;
  std::string text;
  for (; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    if (IsHighSurrogate(unit)) {
      if (i + 1 == units.size()) break;
      if (IsLowSurrogate(units[i + 1])) {
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
        ++i;
      } else {
        text += kReplacement;
      }
    } else if (IsLowSurrogate(unit)) {
      text += kReplacement;
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

// ---- Text mode: CR LF becomes LF, a lone CR stays, 0x1A ends the text ----

std::string AsText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t special = std::min(raw.find_first_of("\r\x1A", at), raw.size());
    text += raw.substr(at, special - at);
    if (special == raw.size() || raw[special] == '\x1A') break;
    const bool crLf = special + 1 < raw.size() && raw[special + 1] == '\n';
    text += crLf ? '\n' : '\r';
    at = special + (crLf ? 2 : 1);
  }
  return text;
}

// ---- Characters ----

struct Unit {
  enum Kind { kCharacter, kBad, kUnfinished } kind;
  std::size_t length;
};

// UTF-8 by the table of well-formed sequences: the range each lead allows its second byte (the
// later ones are all 0x80-0xBF). A sequence is bad up to the byte that cannot go on with it.
Unit Utf8At(std::string_view text, std::size_t at) {
  struct Form {
    unsigned leadLow, leadHigh;
    std::size_t length;
    unsigned secondLow, secondHigh;
  };
  static const Form kForms[] = {{0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
                                {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
                                {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};
  const unsigned lead = ByteAt(text, at);
  if (lead < 0x80) return {Unit::kCharacter, 1};
  for (const Form& form : kForms) {
    if (!Within(lead, form.leadLow, form.leadHigh)) continue;
    for (std::size_t k = 1; k < form.length; ++k) {
      if (at + k >= text.size()) return {Unit::kUnfinished, k};
      const bool second = k == 1;
      if (!Within(ByteAt(text, at + k), second ? form.secondLow : 0x80, second ? form.secondHigh : 0xBF))
        return {Unit::kBad, k};
    }
    return {Unit::kCharacter, form.length};
  }
  return {Unit::kBad, 1};
}

// What iconv makes of one character's bytes (at most three), asked once per character.
const std::optional<std::string>& IconvCharacter(const char* encoding, std::string_view bytes) {
  static std::unordered_map<std::string, std::optional<std::string>> known;
  const std::string key = std::string(encoding) + '\0' + std::string(bytes);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  std::optional<std::string> result;
  const iconv_t cd = iconv_open("UTF-8", encoding);
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    std::string in(bytes);
    char out[16];
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
      result = std::string(out, sizeof out - outLeft);
    iconv_close(cd);
  }
  return known[key] = result;
}

Unit Mapped(const char* encoding, std::string_view text, std::size_t at, std::size_t length) {
  return {IconvCharacter(encoding, text.substr(at, length)) ? Unit::kCharacter : Unit::kBad, length};
}

// EUC-JP as glibc has it, with NEC's row 13 (lead 0xAD: ①, ㌔ ...) as Windows' EUC-JP has it.
const std::optional<std::string>& EucJpCharacter(std::string_view bytes) {
  const bool row13 = bytes.size() == 2 && ByteAt(bytes, 0) == 0xAD;
  return IconvCharacter(row13 ? "EUC-JP-MS" : "EUC-JP", bytes);
}

// CP932: a lead byte 0x81-0x9F or 0xE0-0xFC takes a trail byte 0x40-0x7E or 0x80-0xFC.
Unit Cp932At(std::string_view text, std::size_t at) {
  const unsigned lead = ByteAt(text, at);
  if (lead < 0x80) return {Unit::kCharacter, 1};
  if (!Within(lead, 0x81, 0x9F) && !Within(lead, 0xE0, 0xFC)) return Mapped("CP932", text, at, 1);
  if (at + 1 >= text.size()) return {Unit::kUnfinished, 1};
  const unsigned trail = ByteAt(text, at + 1);
  if (!Within(trail, 0x40, 0x7E) && !Within(trail, 0x80, 0xFC)) return {Unit::kBad, 1};
  return Mapped("CP932", text, at, 2);
}

// EUC-JP: 0xA1-0xFE or 0x8E takes one byte 0xA1-0xFE, 0x8F takes two.
Unit EucJpAt(std::string_view text, std::size_t at) {
  const unsigned lead = ByteAt(text, at);
  if (lead < 0x80) return {Unit::kCharacter, 1};
  const std::size_t length = lead == 0x8F ? 3 : lead == 0x8E || Within(lead, 0xA1, 0xFE) ? 2 : 1;
  if (length == 1) return {Unit::kBad, 1};
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return {Unit::kUnfinished, k};
    if (!Within(ByteAt(text, at + k), 0xA1, 0xFE)) return {Unit::kBad, k};
  }
  return {EucJpCharacter(text.substr(at, length)) ? Unit::kCharacter : Unit::kBad, length};
}

Unit UnitAt(TextEncoding encoding, std::string_view text, std::size_t at) {
  if (encoding == TextEncoding::Cp932) return Cp932At(text, at);
  if (encoding == TextEncoding::EucJp) return EucJpAt(text, at);
  return Utf8At(text, at);  // UTF-16 was made UTF-8 already
}

void AppendCharacter(std::string& line, TextEncoding encoding, std::string_view bytes) {
  if (encoding == TextEncoding::Cp932)
    line += IconvCharacter("CP932", bytes).value();
  else if (encoding == TextEncoding::EucJp)
    line += EucJpCharacter(bytes).value();
  else
    line += bytes;
}

// ---- Pieces ----

// Pieces: up to and including the next LF, at most kPieceLimit characters; a full piece that ends
// inside a character leaves that character's start to the next. Each shows its characters up to
// its first NUL, U+FFFD for bytes that are none, with CR LF after them.
std::vector<std::string> ShownLines(std::string_view text, TextEncoding encoding) {
  std::vector<std::string> lines;
  std::string carried;
  std::size_t i = 0;
  while (i < text.size() || !carried.empty()) {
    std::string piece = carried;
    carried.clear();
    const std::size_t lineEnd = std::min(text.find('\n', i), text.size());
    const std::size_t taken = std::min(lineEnd - i, kPieceLimit - piece.size());
    piece += text.substr(i, taken);
    i += taken;
    const bool lineFeed = i == lineEnd && i < text.size() && piece.size() < kPieceLimit;
    if (lineFeed) ++i;
    std::vector<Unit> units;
    for (std::size_t at = 0; at < piece.size(); at += units.back().length) units.push_back(UnitAt(encoding, piece, at));
    if (!lineFeed && piece.size() == kPieceLimit && units.back().kind == Unit::kUnfinished) {
      carried = piece.substr(piece.size() - units.back().length);
      piece.resize(piece.size() - units.back().length);
      units.pop_back();
    }
    std::string line;
    std::size_t at = 0;
    for (const Unit& unit : units) {
      const std::string_view bytes = std::string_view(piece).substr(at, unit.length);
      at += unit.length;
      if (bytes[0] == '\0') break;
      if (unit.kind == Unit::kCharacter)
        AppendCharacter(line, encoding, bytes);
      else if (unit.kind == Unit::kBad || lineFeed)  // unfinished at the very end: left out
        line += kReplacement;
    }
    lines.push_back(line + "\r\n");
  }
  return lines;
}

}  // namespace

std::string ReferenceTailSnapshot(std::string_view file, std::int64_t start, std::int64_t rawLimit,
                                  EncodingChoice& choice, const char* codeset, std::size_t bufferSize) {
  if (bufferSize == 0) return "";
  // The choice is the reader's own rule, worked on the same bytes; what is modelled here is the
  // text shown in the encoding chosen.
  const bool marked = NoteFirstBytes(choice, file.substr(0, 3));
  TextEncoding& encoding = choice.encoding;
  std::int64_t from = start;
  if (start == 0)
    from = static_cast<std::int64_t>(MarkLength(encoding, file));
  else if (IsUtf16(encoding) && start % 2 == 1)
    ++from;
  const std::int64_t limit = rawLimit - (from - start);
  const std::string_view raw = from < static_cast<std::int64_t>(file.size()) && limit > 0
                                   ? file.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(limit))
                                   : std::string_view();
  const std::string bytes =
      IsUtf16(encoding) ? FromUtf16(raw, encoding == TextEncoding::Utf16Be, start > 0) : std::string(raw);
  const std::string text = AsText(bytes);

  // The partial first line of a window that starts inside the file: its first piece, less the
  // start of a character that the end of a full piece splits.
  const auto afterFirstPiece = [&](TextEncoding in) -> std::size_t {
    if (start == 0) return 0;
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed < kPieceLimit) return lineFeed + 1;
    if (text.size() < kPieceLimit) return text.size();
    const std::string_view piece = std::string_view(text).substr(0, kPieceLimit);
    Unit last{Unit::kCharacter, 0};
    for (std::size_t at = 0; at < piece.size(); at += last.length) last = UnitAt(in, piece, at);
    return kPieceLimit - (last.kind == Unit::kUnfinished ? last.length : 0);
  };
  // Text shown that is plain ASCII chooses nothing: it is judged only once something is chosen.
  // Read as it is first, before a choice, the text after that piece is the one looked at.
  const std::string_view asRead = std::string_view(text).substr(afterFirstPiece(encoding));
  const bool ascii = std::all_of(asRead.begin(), asRead.end(), [](char c) { return c >= 0; });
  if (!marked && (encoding != TextEncoding::Undecided || !ascii)) {
    MemorySource source(file);
    JudgeNewText(source, from, limit, start > 0, choice, codeset);
  }
  const std::vector<std::string> lines = ShownLines(std::string_view(text).substr(afterFirstPiece(encoding)), encoding);

  // Whole lines from the end, as many as fit.
  std::size_t first = lines.size();
  std::size_t length = 0;
  while (first > 0 && length + lines[first - 1].size() <= bufferSize - 1) length += lines[--first].size();
  std::string kept;
  for (std::size_t i = first; i < lines.size(); ++i) kept += lines[i];
  return kept;
}
