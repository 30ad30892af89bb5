// The text of an INI file: "[section]" lines and "key=value" lines, read as a Windows-style
// profile reader does (names ignoring ASCII case, blanks trimmed, outer quotes removed, the first
// section block and the first key line winning) and edited so that every byte of a line that
// does not change stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// Names compare ignoring ASCII letter case.
struct IniNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};

struct IniNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

template <typename Value>
using IniNameMap = std::unordered_map<std::string, Value, IniNameHash, IniNameEqual>;

// Section name -> key name -> value, each value cut to maxValueBytes.
using IniIndex = IniNameMap<IniNameMap<std::string>>;
IniIndex IndexIniText(std::string_view text, std::size_t maxValueBytes);

// Whether a name or value can be written so that it reads back as itself.
bool CanStoreSectionName(std::string_view name);
bool CanStoreKeyName(std::string_view name);
bool CanStoreValue(std::string_view value);

// The text with the entries written into the first block of section: a key already there has its
// value replaced in its own line; new keys follow the block's last key line (or its header); a
// missing section is added at the end. Every other byte stays as it was.
std::string WithEntries(std::string_view text, std::string_view section,
                        std::span<const std::pair<std::string, std::string>> entries);
