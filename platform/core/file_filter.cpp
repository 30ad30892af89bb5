/*
 * Cuts the filter at '|', pairs the parts as text and pattern list, then cuts each list at ';'
 * into trimmed patterns. Parts are views into the caller's string until copied into the result.
 */
#include "file_filter.h"

namespace {

std::vector<std::string> SplitPatterns(std::string_view list) {
  std::vector<std::string> patterns;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    std::string_view pattern = list.substr(0, end);
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    if (!pattern.empty()) patterns.emplace_back(pattern == "*.*" ? "*" : pattern);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  // Reached for an empty list and for one of only blanks and semicolons.
  if (patterns.empty()) patterns.emplace_back("*");
  return patterns;
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  while (!filter.empty()) {
    const std::size_t end = filter.find('|');
    parts.push_back(filter.substr(0, end));
    if (end == std::string_view::npos) break;
    filter.remove_prefix(end + 1);
  }
  std::vector<FileFilter> filters;
  // An empty text at an even index ends the result even when more pairs follow.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    if (parts[i].empty()) break;  // the empty part that ends the list
    // With an odd count the last text has no list, so it gets "*".
    filters.push_back({std::string(parts[i]), SplitPatterns(i + 1 < parts.size() ? parts[i + 1] : "")});
  }
  return filters;
}

bool IsFileNamePattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }
