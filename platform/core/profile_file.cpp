#include "platform/profile_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "file_replace.h"
#include "ini_text.h"

namespace {

// A value is read through a 4096-byte buffer by the callers' convention: 4095 bytes and a NUL.
constexpr std::size_t kMaxValueBytes = 4095;

// Far more than any settings file holds; a larger file (a sparse or runaway one) is not read,
// since reading it whole would take its size in memory and could fail the allocation.
constexpr off_t kMaxFileBytes = off_t{64} << 20;
static_assert(kMaxFileBytes < (off_t{1} << 32), "the index keeps offsets of 32 bits");

// How long a write waits for another writer's lock before it gives up as a failed write: far
// longer than any write of ours holds it, short enough that the window goes on answering.
constexpr auto kLockPatience = std::chrono::milliseconds(300);

bool CanStoreEntry(const std::pair<std::string, std::string>& entry) {
  return CanStoreKeyName(entry.first) && CanStoreValue(entry.second);
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  for (;;) {
    passwd entry{};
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

struct ProfileFile::Cache {
  bool valid = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  IniIndex index;

  bool Matches(const struct stat& status) const {
    return valid && status.st_dev == device && status.st_ino == inode && status.st_size == size &&
           status.st_mtim.tv_sec == modified.tv_sec && status.st_mtim.tv_nsec == modified.tv_nsec &&
           status.st_ctim.tv_sec == changed.tv_sec && status.st_ctim.tv_nsec == changed.tv_nsec;
  }

  void Fill(std::string text, const struct stat& status) {
    index = IniIndex(std::move(text));
    device = status.st_dev;
    inode = status.st_ino;
    size = status.st_size;
    modified = status.st_mtim;
    changed = status.st_ctim;
    valid = true;
  }

  void Clear() {
    valid = false;
    index = IniIndex();
  }
};

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)), m_cache(std::make_unique<Cache>()) {}
ProfileFile::~ProfileFile() = default;

// One stat() tells whether the parsed copy still holds; only a changed file is read again.
void ProfileFile::RefreshCache() const {
  if (!m_cache) m_cache = std::make_unique<Cache>();  // a write let go of it
  struct stat status {};
  if (stat(m_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    m_cache->Clear();
    return;
  }
  if (m_cache->Matches(status)) return;
  m_cache->Clear();
  FileContents contents;
  if (ReadRegularFile(m_path, kMaxFileBytes, contents) == ReadResult::kRead) {
    m_cache->Fill(std::move(contents.text), contents.status);
  }
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const std::optional<std::string_view> value = Find(section, key);
  return std::string(value ? value->substr(0, kMaxValueBytes) : defaultValue);
}

std::string ProfileFile::GetWholeString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const {
  return std::string(Find(section, key).value_or(defaultValue));
}

std::optional<std::string_view> ProfileFile::Find(std::string_view section, std::string_view key) const {
  RefreshCache();
  return m_cache->index.Find(section, key);
}

std::string ProfileView::GetWholeString(std::string_view key, std::string_view defaultValue) const {
  return std::string(m_section->Find(key).value_or(defaultValue));
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::pair<std::string, std::string> entry(key, value);
  return WriteStrings(section, std::span(&entry, 1));
}

bool ProfileFile::WriteStrings(std::string_view section, std::span<const std::pair<std::string, std::string>> entries) {
  // Refused before anything is locked or created.
  if (!CanStoreSectionName(section) || !std::ranges::all_of(entries, CanStoreEntry)) return false;
  if (entries.empty()) return true;
  return Update(section, [entries](const ProfileView&) { return ProfileEntries(entries.begin(), entries.end()); });
}

// The file the path leads to, with its folder made when missing; nothing when the path cannot
// be written through.
std::optional<std::string> ProfileFile::WritableTarget() const {
  // An empty path would put the lock and temporary files in the working folder.
  if (m_path.empty() || !MakeFolder(FolderOf(m_path))) return std::nullopt;
  return ResolvedPath(m_path);
}

bool ProfileFile::Update(std::string_view section, const std::function<ProfileEntries(const ProfileView&)>& edit) {
  if (!CanStoreSectionName(section)) return false;
  // A settings file that is a link stays one: the file it leads to is replaced, with the lock
  // and the new file beside that file, so that the rename stays on its file system.
  const std::optional<std::string> target = WritableTarget();
  if (!target) return false;
  const ExclusiveLock lock(*target + ".lock", kLockPatience);
  if (!lock.held()) return false;

  // The parsed copy describes the file about to be replaced: let go of it first, so that the
  // rewrite never holds it beside the file's text and the new text.
  m_cache.reset();
  FileContents current;
  FileAttributes attributes;
  const ReadResult read = ReadRegularFile(*target, kMaxFileBytes, current, &attributes);
  // A file that could not be read must not be written from what it seemed to hold.
  if (read == ReadResult::kFailed) return false;
  // The rename needs only the folder to be writable; a read-only file must stay so.
  if (read == ReadResult::kRead && access(target->c_str(), W_OK) != 0) return false;

  const ProfileEntries entries = edit(ProfileView(IniSection(current.text, section)));
  if (!std::ranges::all_of(entries, CanStoreEntry)) return false;
  if (entries.empty()) return true;
  return ReplaceFile(*target, WithEntries(current.text, section, entries),
                     read == ReadResult::kRead ? &attributes : nullptr);
}

void ProfileFile::RemoveLeftovers() {
  const std::optional<std::string> target = m_path.empty() ? std::nullopt : ResolvedPath(m_path);
  struct stat status {};
  // Looked for first, so that a start with nothing left over creates no lock file.
  if (!target || lstat((*target + ".tmp").c_str(), &status) != 0) return;
  const ExclusiveLock lock(*target + ".lock", kLockPatience);
  if (lock.held()) RemoveTemporary(*target);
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
