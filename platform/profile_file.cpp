#include "platform/profile_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A value is read through a 4096-byte buffer by the callers' convention: 4095 bytes and a NUL.
constexpr std::size_t kMaxValueBytes = 4095;

// Far more than any settings file holds; a larger file (a sparse or runaway one) is not read,
// since reading it whole would take its size in memory and could fail the allocation.
constexpr off_t kMaxFileBytes = off_t{64} << 20;

// ----- Names and blanks ------------------------------------------------------------------------

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
    for (char c : name) {
      hash ^= static_cast<unsigned char>(AsciiLower(c));
      hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
  }
};

struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualIgnoringCase(a, b); }
};

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, NameEqual>;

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

// Section name -> key name -> value. Only the first block of a section and the first line of a
// key count, later ones are shadowed; keys before the first section belong to none.
NameMap<NameMap<std::string>> IndexLines(std::string_view text) {
  NameMap<NameMap<std::string>> sections;
  NameMap<std::string>* current = nullptr;
  for (const IniLine& line : ScanLines(text)) {
    if (line.kind == LineKind::kSection) {
      auto [it, inserted] = sections.try_emplace(std::string(line.name));
      current = inserted ? &it->second : nullptr;
    } else if (line.kind == LineKind::kKey && current != nullptr) {
      current->try_emplace(std::string(line.name), line.value.substr(0, kMaxValueBytes));
    }
  }
  return sections;
}

// ----- Editing the text ------------------------------------------------------------------------

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name that would read back as itself: no line break or NUL, no blanks at its ends.
bool CanStoreName(std::string_view name) {
  return !name.empty() && !HoldsLineBreakOrNul(name) && !IsBlank(name.front()) &&
         !IsBlank(name.back());
}

bool CanStoreSectionName(std::string_view name) {
  return CanStoreName(name) && name.find(']') == std::string_view::npos;
}

// A key line must not be taken for a comment or a section, and '=' would end the name early.
bool CanStoreKeyName(std::string_view name) {
  return CanStoreName(name) && name.find('=') == std::string_view::npos && name.front() != ';' &&
         name.front() != '[';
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

// The file's text with the entries written into the first block of section: a key already there
// has its value replaced in its own line; new keys follow the block's last key line (or its
// header); a missing section is added at the end. Every other byte stays as it was.
std::string WithEntries(std::string_view text, std::string_view section,
                        std::span<const std::pair<std::string, std::string>> entries) {
  const std::vector<IniLine> lines = ScanLines(text);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t header = kNone;
  std::size_t lastKeyLine = kNone;
  std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual> keyLines;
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
  std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual> additionIndex;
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

// ----- Files -----------------------------------------------------------------------------------

enum class ReadResult { kRead, kMissing, kFailed };

struct FileContents {
  std::string text;
  struct stat status {};
};

// Reads a regular file whole. A missing file (or one whose folder is missing) is kMissing;
// anything else that is not a readable regular file of at most kMaxFileBytes is kFailed.
ReadResult ReadRegularFile(const std::string& path, FileContents& contents) {
  // O_NONBLOCK: a FIFO at the path must not hang the reader; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (fstat(fd, &contents.status) != 0 || !S_ISREG(contents.status.st_mode) ||
      contents.status.st_size > kMaxFileBytes) {
    close(fd);
    return ReadResult::kFailed;
  }
  std::string& text = contents.text;
  text.resize(static_cast<std::size_t>(contents.status.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (used > static_cast<std::size_t>(kMaxFileBytes)) {  // grew past the limit while read
        close(fd);
        return ReadResult::kFailed;
      }
      text.resize(text.size() * 2);
    }
    const ssize_t n = read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return ReadResult::kFailed;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(used);
  // A file that changed while it was read must not look unchanged at the next stat().
  contents.status.st_size = static_cast<off_t>(used);
  return ReadResult::kRead;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Creates the folder and its missing parents, private to the user as the XDG rules ask.
bool MakeFolders(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = FolderOf(folder);
  if (parent != folder && parent != "." && !MakeFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(folder));
}

// Holds an exclusive flock() on a lock file for as long as it lives. The lock file is left in
// place: removing it would let a waiting writer lock a file that a newcomer no longer sees.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666)) {
    if (fd_ < 0) return;
    int rc;
    do {
      rc = flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~ExclusiveLock() {
    if (fd_ >= 0) close(fd_);
  }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // makes the rename durable; the new file is in place whatever this returns
  close(fd);
}

// Replaces path with contents through a file beside it, flushed before the rename, so that the
// path always names a whole file. Must be called under the lock: the temporary name is fixed, so
// a writer killed earlier leaves at most one stray file, which the next write takes over.
bool ReplaceFile(const std::string& path, std::string_view contents,
                 std::optional<mode_t> permissions) {
  const std::string temporary = path + ".tmp";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  bool ok = (!permissions || fchmod(fd, *permissions) == 0) && WriteAll(fd, contents) &&
            fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  for (;;) {
    passwd entry {};
    passwd* found = nullptr;
    const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return (rc == 0 && found != nullptr && found->pw_dir != nullptr) ? found->pw_dir : "";
  }
}

}  // namespace

// ----- ProfileFile -----------------------------------------------------------------------------

struct ProfileFile::Cache {
  bool valid = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified {};
  timespec changed {};
  NameMap<NameMap<std::string>> sections;

  bool Matches(const struct stat& status) const {
    return valid && status.st_dev == device && status.st_ino == inode && status.st_size == size &&
           status.st_mtim.tv_sec == modified.tv_sec && status.st_mtim.tv_nsec == modified.tv_nsec &&
           status.st_ctim.tv_sec == changed.tv_sec && status.st_ctim.tv_nsec == changed.tv_nsec;
  }

  void Fill(std::string_view text, const struct stat& status) {
    sections = IndexLines(text);
    device = status.st_dev;
    inode = status.st_ino;
    size = status.st_size;
    modified = status.st_mtim;
    changed = status.st_ctim;
    valid = true;
  }

  void Clear() {
    valid = false;
    sections.clear();
  }
};

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path)), cache_(std::make_unique<Cache>()) {}
ProfileFile::~ProfileFile() = default;
ProfileFile::ProfileFile(ProfileFile&&) noexcept = default;
ProfileFile& ProfileFile::operator=(ProfileFile&&) noexcept = default;

// One stat() tells whether the parsed copy still holds; only a changed file is read again.
void ProfileFile::RefreshCache() const {
  if (!cache_) cache_ = std::make_unique<Cache>();  // after being moved from
  struct stat status {};
  if (stat(path_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    cache_->Clear();
    return;
  }
  if (cache_->Matches(status)) return;
  cache_->Clear();
  FileContents contents;
  if (ReadRegularFile(path_, contents) == ReadResult::kRead) {
    cache_->Fill(contents.text, contents.status);
  }
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  RefreshCache();
  const auto& sections = cache_->sections;
  if (auto found = sections.find(section); found != sections.end()) {
    if (auto value = found->second.find(key); value != found->second.end()) return value->second;
  }
  return std::string(defaultValue);
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::pair<std::string, std::string> entry(key, value);
  return WriteStrings(section, std::span(&entry, 1));
}

bool ProfileFile::WriteStrings(std::string_view section,
                               std::span<const std::pair<std::string, std::string>> entries) {
  // An empty path would put the lock and temporary files in the working folder.
  if (path_.empty() || !CanStoreSectionName(section)) return false;
  for (const auto& [key, value] : entries) {
    if (!CanStoreKeyName(key) || HoldsLineBreakOrNul(value)) return false;
  }
  if (entries.empty()) return true;

  if (!MakeFolders(FolderOf(path_))) return false;
  const ExclusiveLock lock(path_ + ".lock");
  if (!lock.held()) return false;

  FileContents current;
  const ReadResult read = ReadRegularFile(path_, current);
  if (read == ReadResult::kFailed) return false;
  std::optional<mode_t> permissions;
  if (read == ReadResult::kRead) {
    // The rename needs only the folder to be writable; a read-only file must stay so.
    if (access(path_.c_str(), W_OK) != 0) return false;
    permissions = current.status.st_mode & 07777;
  }
  return ReplaceFile(path_, WithEntries(current.text, section, entries), permissions);
}

std::string SettingsFilePath(std::string_view appName) {
  std::string folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + (home.back() == '/' ? ".config" : "/.config");
  }
  if (folder.back() != '/') folder += '/';
  folder += appName;
  folder += ".INI";
  return folder;
}
