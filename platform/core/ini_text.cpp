#include "ini_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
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
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key lines: the value, trimmed and without its quotes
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

IniLine LineAt(std::string_view text, std::size_t begin) {
  IniLine line;
  line.begin = begin;
  const std::size_t lf = text.find('\n', begin);
  if (lf == std::string_view::npos) {
    line.end = line.next = text.size();
  } else {
    line.end = (lf > begin && text[lf - 1] == '\r') ? lf - 1 : lf;
    line.next = lf + 1;
  }
  ClassifyLine(text, line);
  return line;
}

// Calls visit(line) for each line in order while it returns true. Lines are looked at one by
// one and not kept, so a file of millions of lines costs no memory of its own.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  for (std::size_t begin = 0; begin < text.size();) {
    const IniLine line = LineAt(text, begin);
    if (!visit(line)) return;
    begin = line.next;
  }
}

std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (char c : name) {
    hash ^= static_cast<unsigned char>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint32_t NameHash(std::string_view name) { return static_cast<std::uint32_t>(FoldedHash(name)); }

}  // namespace

std::size_t IniNameHash::operator()(std::string_view name) const { return static_cast<std::size_t>(FoldedHash(name)); }

bool IniNameEqual::operator()(std::string_view a, std::string_view b) const { return EqualIgnoringCase(a, b); }

IniIndex::IniIndex(std::string text) : m_text(std::move(text)) {
  // Counted first, so that the vectors take no more than they hold.
  std::size_t sections = 0, keys = 0;
  ForEachLine(m_text, [&](const IniLine& line) {
    sections += line.kind == LineKind::kSection;
    keys += line.kind == LineKind::kKey;
    return true;
  });
  m_headers.reserve(sections);
  m_sections.reserve(sections);
  m_keys.reserve(keys);
  ForEachLine(m_text, [&](const IniLine& line) {
    const NamedLine named{NameHash(line.name), static_cast<std::uint32_t>(line.begin)};
    if (line.kind == LineKind::kSection) {
      m_headers.push_back(named.begin);
      m_sections.push_back(named);
    } else if (line.kind == LineKind::kKey) {
      m_keys.push_back(named);
    }
    return true;
  });
  std::sort(m_sections.begin(), m_sections.end());
  std::sort(m_keys.begin(), m_keys.end());
}

// The lines of one name hash, in the file's order.
std::span<const IniIndex::NamedLine> IniIndex::WithHash(const std::vector<NamedLine>& lines, std::uint32_t hash) {
  const auto first = std::lower_bound(lines.begin(), lines.end(), NamedLine{hash, 0});
  const auto last = std::upper_bound(first, lines.end(), NamedLine{hash, UINT32_MAX});
  return {first, last};
}

// Only the first block of a section counts; later ones are shadowed.
std::optional<std::uint32_t> IniIndex::FirstHeader(std::string_view section) const {
  for (const NamedLine& line : WithHash(m_sections, NameHash(section))) {
    if (EqualIgnoringCase(LineAt(m_text, line.begin).name, section)) return line.begin;
  }
  return std::nullopt;
}

// The section line that a line at begin falls under; keys before the first section belong to none.
std::optional<std::uint32_t> IniIndex::HeaderAbove(std::uint32_t begin) const {
  const auto after = std::upper_bound(m_headers.begin(), m_headers.end(), begin);
  if (after == m_headers.begin()) return std::nullopt;
  return *(after - 1);
}

std::optional<std::string_view> IniIndex::Find(std::string_view section, std::string_view key) const {
  const std::optional<std::uint32_t> header = FirstHeader(section);
  if (!header) return std::nullopt;
  // In the file's order, so the first line of the key in the block is met first.
  for (const NamedLine& line : WithHash(m_keys, NameHash(key))) {
    if (line.begin < *header) continue;
    if (HeaderAbove(line.begin) != header) break;  // past the block
    const IniLine found = LineAt(m_text, line.begin);
    if (EqualIgnoringCase(found.name, key)) return found.value;
  }
  return std::nullopt;
}

IniSection::IniSection(std::string_view text, std::string_view section) {
  bool inside = false;
  ForEachLine(text, [&](const IniLine& line) {
    if (line.kind == LineKind::kSection) {
      if (inside) return false;  // the block ends
      inside = EqualIgnoringCase(line.name, section);
    } else if (line.kind == LineKind::kKey && inside) {
      m_values.try_emplace(line.name, line.value);  // the first line of a key wins
    }
    return true;
  });
}

std::optional<std::string_view> IniSection::Find(std::string_view key) const {
  const auto found = m_values.find(key);
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}

namespace {

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name that would read back as itself: no line break or NUL, no blanks at its ends.
bool CanStoreName(std::string_view name) {
  return !name.empty() && !HoldsLineBreakOrNul(name) && !IsBlank(name.front()) && !IsBlank(name.back());
}

// Quotes a value that reading would otherwise change: blanks at its ends are trimmed and a pair
// of outer quotes is removed.
void AppendValue(std::string& out, std::string_view value) {
  const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsWrappedInQuotes(value));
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

// A line feed would end the line. A CR or NUL inside reads back as it is, and a CR at an end is
// kept by the quotes that AppendValue adds.
bool CanStoreValue(std::string_view value) { return value.find('\n') == std::string_view::npos; }

bool CanStoreSectionName(std::string_view name) {
  return CanStoreName(name) && name.find(']') == std::string_view::npos;
}

// A key line must not be taken for a comment or a section, and '=' would end the name early.
bool CanStoreKeyName(std::string_view name) {
  return CanStoreName(name) && name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '[';
}

std::string WithEntries(std::string_view text, std::string_view section,
                        std::span<const std::pair<std::string, std::string>> entries) {
  // Each key once, with its last value and, once found, its line in the section's first block.
  struct Placement {
    std::string_view value;
    std::optional<IniLine> line;
  };
  std::unordered_map<std::string, Placement, IniNameHash, IniNameEqual> placements;
  std::vector<std::string_view> order;  // the keys as first given, for those added
  for (const auto& [key, value] : entries) {
    auto [placement, isNew] = placements.try_emplace(key);
    placement->second.value = value;
    if (isNew) order.push_back(placement->first);
  }

  std::optional<IniLine> header;
  std::optional<IniLine> lastKeyLine;  // of the block, else its header: new keys follow it
  ForEachLine(text, [&](const IniLine& line) {
    if (line.kind == LineKind::kSection) {
      if (header) return false;  // the block ends
      if (EqualIgnoringCase(line.name, section)) header = lastKeyLine = line;
    } else if (line.kind == LineKind::kKey && header) {
      lastKeyLine = line;
      if (auto placement = placements.find(line.name); placement != placements.end() && !placement->second.line) {
        placement->second.line = line;
      }
    }
    return true;
  });

  std::vector<const Placement*> replacements;
  std::vector<std::pair<std::string_view, std::string_view>> additions;
  for (const std::string_view key : order) {
    const Placement& placement = placements.find(key)->second;
    if (placement.line) {
      replacements.push_back(&placement);
    } else {
      additions.emplace_back(key, placement.value);
    }
  }
  std::sort(replacements.begin(), replacements.end(),
            [](const Placement* a, const Placement* b) { return a->line->begin < b->line->begin; });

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
  std::size_t copied = 0;  // text before this offset is in out
  for (const Placement* replacement : replacements) {
    const IniLine& line = *replacement->line;
    out.append(text.substr(copied, line.valueBegin - copied));
    AppendValue(out, replacement->value);
    copied = line.end;  // the line's own end follows
  }
  if (header && !additions.empty()) {
    out.append(text.substr(copied, lastKeyLine->next - copied));
    copied = lastKeyLine->next;
    if (lastKeyLine->next == lastKeyLine->end) out += lineEnd;  // the file's last line had no line end
    appendAdditions(out);
  }
  out.append(text.substr(copied));
  if (!header && !additions.empty()) {
    if (!text.empty() && text.back() != '\n') out += lineEnd;
    out += '[';
    out += section;
    out += ']';
    out += lineEnd;
    appendAdditions(out);
  }
  return out;
}
