// The file dialog's filter string: pairs of display text and pattern list, each part ended by
// '|', the whole by a further '|'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FileFilter {
  std::string display;
  std::vector<std::string> patterns;  // never empty: an empty pattern lists every file
};

// "Text|*.txt;*.log|All|*.*||" gives two filters. A display text without its pattern counts with
// an empty one. "*.*" matches every name here, also one without a dot, so it becomes "*".
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// Whether a file name is a pattern ("*.*", "*.log") rather than a name.
bool IsFileNamePattern(std::string_view name);
