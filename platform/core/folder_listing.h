// What the file dialog lists of one folder: every entry, its name kept as the bytes the folder
// holds, whatever encoding they are in.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FolderEntry {
  std::string name;  // bytes, as readdir gives them
  bool isFolder = false;
  bool hasStatus = false;  // false: neither the entry nor its link could be looked at
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The entries of folder but "." and "..", folders first, then by name with ASCII letter case
// ignored (ties by bytes). A link counts as what it points to; a dangling link as itself.
// Nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);

// Whether name matches pattern: '*' any run of bytes, '?' one character, ASCII letters in either
// case. "*.*" matches every name, also one without a dot.
bool MatchesFileNamePattern(std::string_view pattern, std::string_view name);

// typed (absolute, or relative to folder) as a clean absolute path: no "." or ".." parts, no
// doubled or trailing '/'.
std::string ResolveTypedPath(const std::string& folder, const std::string& typed);

// The folder part of a clean absolute path ("/" for "/a"), and its last part.
std::string ParentFolder(const std::string& path);
std::string LastPart(const std::string& path);

// The text after a name's last dot; a leading dot starts a hidden name, not an extension.
std::string_view FileExtension(std::string_view name);
