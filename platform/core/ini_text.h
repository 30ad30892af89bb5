// The text of an INI file: "[section]" lines and "key=value" lines, read by the profile rules
// (names ignoring ASCII case, blanks trimmed, outer quotes removed, the first section block and
// the first key line winning) and edited so that every byte of a line that does not change stays
// as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The text of an INI file and where its section and key lines lie. The index keeps 8 bytes for
// each such line, so a large file costs little more than its bytes. The text must be shorter
// than 4 GiB.
class IniIndex {
 public:
  IniIndex() = default;
  explicit IniIndex(std::string text);

  // The value of the first line of key in the first block of section, or nothing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

 private:
  struct NamedLine {
    std::uint32_t hash;   // of the line's name, ignoring case
    std::uint32_t begin;  // where the line begins in the text
    auto operator<=>(const NamedLine&) const = default;
  };

  static std::span<const NamedLine> WithHash(const std::vector<NamedLine>& lines, std::uint32_t hash);
  std::optional<std::uint32_t> FirstHeader(std::string_view section) const;
  std::optional<std::uint32_t> HeaderAbove(std::uint32_t begin) const;

  std::string m_text;
  std::vector<std::uint32_t> m_headers;  // where each section line begins, in the file's order
  std::vector<NamedLine> m_sections;     // section lines by name hash, then in the file's order
  std::vector<NamedLine> m_keys;         // key lines the same way
};

// Names compare ignoring ASCII case, in maps keyed by them.
struct IniNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};

struct IniNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// The keys of the first block of one section and their values, found by the rules of
// IniIndex::Find, for an edit of that section alone: it costs memory for that block's keys only,
// where an index costs it for every line of the file. The text must outlive it.
class IniSection {
 public:
  IniSection(std::string_view text, std::string_view section);

  std::optional<std::string_view> Find(std::string_view key) const;

 private:
  std::unordered_map<std::string_view, std::string_view, IniNameHash, IniNameEqual> m_values;
};

// Whether a name or value can be written so that it reads back as itself.
bool CanStoreSectionName(std::string_view name);
bool CanStoreKeyName(std::string_view name);
bool CanStoreValue(std::string_view value);

// The text with the entries written into the first block of section: a key already there has its
// value replaced in its own line; new keys follow the block's last key line (or its header); a
// missing section is added at the end. Every other byte stays as it was.
std::string WithEntries(std::string_view text, std::string_view section,
                        std::span<const std::pair<std::string, std::string>> entries);
