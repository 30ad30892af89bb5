#include "platform/ini_text.h"

#include <vector>

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// CR counts as a blank so that a stray CR before the line end never becomes part of a value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsWrappedInQuotes(std::string_view text) {
  return text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back();
}

// ----- Scanning lines --------------------------------------------------------------------------

enum class LineKind { kOther, kSection, kKey };

// One line of the file as offsets into its text, so that a writer can copy every line it does
// not change byte for byte.
struct IniLine {
  std::size_t begin = 0;       // first byte of the line
  std::size_t end = 0;         // end of its text, before CR LF or LF
  std::size_t next = 0;        // first byte of the following line
  std::size_t valueBegin = 0;  // key lines: where the value starts, after '=' and blanks
  LineKind kind = LineKind::kOther;
  std::string_view name;       // section or key name, trimmed
  std::string_view value;      // key lines: the value, trimmed and without its quotes
};

// Sorts one line into a section header, a key line or anything else (comment, blank, garbage).
void ClassifyLine(std::string_view text, IniLine& line) {
  const std::string_view content = text.substr(line.begin, line.end - line.begin);
  const std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() == ';') return;
  if (trimmed.front() == '[') {
    // The name runs to the first ']' (or the end of the line when it has none).
    const std::string_view inside = trimmed.substr(1);
    line.kind = LineKind::kSection;
    line.name = Trim(inside.substr(0, inside.find(']')));
    return;
  }
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view name = Trim(content.substr(0, equals));
  if (name.empty()) return;
  std::size_t valueBegin = equals + 1;
  while (valueBegin < content.size() && IsBlank(content[valueBegin])) ++valueBegin;
  std::string_view value = Trim(content.substr(valueBegin));
  if (IsWrappedInQuotes(value)) value = value.substr(1, value.size() - 2);
  line.kind = LineKind::kKey;
  line.name = name;
  line.value = value;
  line.valueBegin = line.begin + valueBegin;
}

std::vector<IniLine> ScanLines(std::string_view text) {
  std::vector<IniLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    IniLine line;
    line.begin = pos;
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) {
      line.end = line.next = text.size();
    } else {
      line.end = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
      line.next = lf + 1;
    }
    ClassifyLine(text, line);
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

}  // namespace

std::size_t IniNameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (char c : name) {
    hash ^= static_cast<unsigned char>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

bool IniNameEqual::operator()(std::string_view a, std::string_view b) const { return EqualIgnoringCase(a, b); }

// Only the first block of a section and the first line of a key count, later ones are shadowed;
// keys before the first section belong to none.
IniIndex IndexIniText(std::string_view text, std::size_t maxValueBytes) {
  IniIndex sections;
  IniNameMap<std::string>* current = nullptr;
  for (const IniLine& line : ScanLines(text)) {
    if (line.kind == LineKind::kSection) {
      auto [it, inserted] = sections.try_emplace(std::string(line.name));
      current = inserted ? &it->second : nullptr;
    } else if (line.kind == LineKind::kKey && current != nullptr) {
      current->try_emplace(std::string(line.name), line.value.substr(0, maxValueBytes));
    }
  }
  return sections;
}

namespace {

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name that would read back as itself: no line break or NUL, no blanks at its ends.
bool CanStoreName(std::string_view name) {
  return !name.empty() && !HoldsLineBreakOrNul(name) && !IsBlank(name.front()) &&
         !IsBlank(name.back());
}

// Quotes a value that reading would otherwise change: blanks at its ends are trimmed and a pair
// of outer quotes is removed.
void AppendValue(std::string& out, std::string_view value) {
  const bool quote = !value.empty() &&
                     (IsBlank(value.front()) || IsBlank(value.back()) || IsWrappedInQuotes(value));
  if (quote) out += '"';
  out += value;
  if (quote) out += '"';
}

// New lines follow the file's own line end: CR LF when its first line ends so.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  return (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

}  // namespace

bool CanStoreValue(std::string_view value) { return !HoldsLineBreakOrNul(value); }

bool CanStoreSectionName(std::string_view name) {
  return CanStoreName(name) && name.find(']') == std::string_view::npos;
}

// A key line must not be taken for a comment or a section, and '=' would end the name early.
bool CanStoreKeyName(std::string_view name) {
  return CanStoreName(name) && name.find('=') == std::string_view::npos && name.front() != ';' &&
         name.front() != '[';
}

std::string WithEntries(std::string_view text, std::string_view section,
                        std::span<const std::pair<std::string, std::string>> entries) {
  const std::vector<IniLine> lines = ScanLines(text);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t header = kNone;
  std::size_t lastKeyLine = kNone;
  std::unordered_map<std::string_view, std::size_t, IniNameHash, IniNameEqual> keyLines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection) {
      if (header != kNone) break;
      if (EqualIgnoringCase(lines[i].name, section)) header = lastKeyLine = i;
    } else if (lines[i].kind == LineKind::kKey && header != kNone) {
      keyLines.try_emplace(lines[i].name, i);
      lastKeyLine = i;
    }
  }

  std::unordered_map<std::size_t, std::string_view> replacements;  // line index -> new value
  std::vector<std::pair<std::string_view, std::string_view>> additions;
  std::unordered_map<std::string_view, std::size_t, IniNameHash, IniNameEqual> additionIndex;
  for (const auto& [key, value] : entries) {
    if (auto line = keyLines.find(std::string_view(key)); line != keyLines.end()) {
      replacements[line->second] = value;
    } else if (auto [added, isNew] = additionIndex.try_emplace(key, additions.size()); isNew) {
      additions.emplace_back(key, value);
    } else {
      additions[added->second].second = value;
    }
  }

  const std::string_view lineEnd = LineEndOf(text);
  auto appendAdditions = [&](std::string& out) {
    for (const auto& [key, value] : additions) {
      out += key;
      out += '=';
      AppendValue(out, value);
      out += lineEnd;
    }
  };

  std::string out;
  out.reserve(text.size() + 64 * entries.size() + section.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (auto replacement = replacements.find(i); replacement != replacements.end()) {
      out.append(text.substr(line.begin, line.valueBegin - line.begin));
      AppendValue(out, replacement->second);
      out.append(text.substr(line.end, line.next - line.end));
    } else {
      out.append(text.substr(line.begin, line.next - line.begin));
    }
    if (i == lastKeyLine && !additions.empty()) {
      if (line.next == line.end) out += lineEnd;  // the file's last line had no line end
      appendAdditions(out);
    }
  }
  if (header == kNone && !additions.empty()) {
    if (!text.empty() && text.back() != '\n') out += lineEnd;
    out += '[';
    out += section;
    out += ']';
    out += lineEnd;
    appendAdditions(out);
  }
  return out;
}
