/*
 * Reads one folder into a sorted list, matches names against wildcard patterns, and joins or
 * splits paths. Only ListFolder touches the file system; the other functions work on the bytes
 * they are given, and no state is kept between calls. Sorting and matching fold ASCII letters
 * alone, so bytes of other encodings compare as they are.
 */
#include "folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

struct FolderCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool NameBefore(const std::string& a, const std::string& b) {
  const auto lowerLess = [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) return false;
  // Names equal but for case still need a fixed order: "A" comes before "a" by bytes.
  return a < b;
}

// Where the character that starts at `at` ends: a UTF-8 lead byte takes its continuation bytes
// with it; any other byte stands alone.
std::size_t AfterCharacter(std::string_view name, std::size_t at) {
  const auto lead = static_cast<unsigned char>(name[at++]);
  if (lead < 0xC0) return at;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // Stops early at a byte that is no continuation, so a cut-off sequence never swallows the next
  // character: E3 81 82 is taken whole, E3 before "a" alone.
  for (std::size_t i = 1; i < length && at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80; ++i)
    ++at;
  return at;
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
  const std::unique_ptr<DIR, FolderCloser> dir(opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* each = readdir(dir.get())) {
    const std::string_view name = each->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    // Copied, because the next readdir may overwrite d_name.
    entry.name = name;
    struct stat status {};
    // Looked up relative to the open folder, since d_name has no path. The first call follows
    // links; the second describes a dangling link itself. If both fail, the entry stays, sorted
    // among the files.
    if (fstatat(dirfd(dir.get()), each->d_name, &status, 0) == 0 ||
        fstatat(dirfd(dir.get()), each->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.hasStatus = true;
      entry.isFolder = S_ISDIR(status.st_mode);
      entry.size = static_cast<std::uint64_t>(status.st_size);
      entry.modified = status.st_mtim.tv_sec;
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    return NameBefore(a.name, b.name);
  });
  return entries;
}

bool MatchesFileNamePattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  constexpr std::size_t kNoStar = std::string_view::npos;
  std::size_t p = 0, n = 0;
  std::size_t afterStar = kNoStar, starTook = 0;  // the last '*' seen, and where its run ends
  while (n < name.size()) {
    // Tested before the literal comparison, so a '*' in the pattern is a wildcard even where name
    // holds one. For "*.txt" and "a.b.txt", the first '.' matches but 'b' fails against 't', so
    // the star grows until the second '.' fits.
    if (p < pattern.size() && pattern[p] == '*') {
      afterStar = ++p;
      starTook = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = AfterCharacter(name, n);
    } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
      ++p;
      ++n;
    } else if (afterStar != kNoStar) {
      // The last '*' takes one byte more, and the rest of the pattern is tried after it.
      p = afterStar;
      n = ++starTook;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string ResolveTypedPath(const std::string& folder, const std::string& typed) {
  std::filesystem::path path =
      typed.starts_with('/') ? std::filesystem::path(typed) : folder / std::filesystem::path(typed);
  // Purely textual, so ".." drops the part before it even if that is a link: "../c/" in "/a/b"
  // gives "/a/c".
  std::string clean = path.lexically_normal().native();
  while (clean.size() > 1 && clean.ends_with('/')) clean.pop_back();
  return clean;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string_view FileExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  // A view into name's own bytes, valid only as long as they are.
  return name.substr(dot + 1);
}
