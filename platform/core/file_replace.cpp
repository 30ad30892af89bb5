#include "file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "platform/regular_file.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

using ExtendedAttributes = std::vector<std::pair<std::string, std::string>>;

// Calls fill(buffer, size) with a buffer grown until what it asks for fits: the list or value
// may grow between the call that gives the size and the call that fills it.
template <typename Fill>
bool ReadGrowing(std::string& out, Fill fill) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t needed = fill(nullptr, 0);
    if (needed < 0) return false;
    out.resize(static_cast<std::size_t>(needed));
    const ssize_t got = fill(out.data(), out.size());
    // A buffer of size 0 asks for the size again rather than failing with ERANGE.
    if (got >= 0 && static_cast<std::size_t>(got) <= out.size()) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno != ERANGE) return false;
  }
  return false;
}

// Every extended attribute of the file that this process may see; none on a file system that
// has none.
bool ReadExtendedAttributes(int fd, ExtendedAttributes& attributes) {
  std::string names;
  if (!ReadGrowing(names, [fd](char* buffer, std::size_t size) { return flistxattr(fd, buffer, size); }))
    return errno == ENOTSUP;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    std::string value;
    if (!ReadGrowing(value,
                     [&](char* buffer, std::size_t size) { return fgetxattr(fd, name.c_str(), buffer, size); })) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    attributes.emplace_back(name, std::move(value));
  }
  return true;
}

bool ReadAttributes(int fd, const struct stat& status, FileAttributes& attributes) {
  attributes.owner = status.st_uid;
  attributes.group = status.st_gid;
  attributes.mode = status.st_mode & 07777;
  attributes.extended.clear();
  return ReadExtendedAttributes(fd, attributes.extended);
}

// Gives the new file what the old one had: its owner and group, its extended attributes and
// ACLs and none besides (a default ACL of the folder gives the new file one of its own), then
// its mode, last, since a change of owner clears the set-id bits.
bool GiveAttributes(int fd, const FileAttributes& keep) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return false;
  if ((status.st_uid != keep.owner || status.st_gid != keep.group) && fchown(fd, keep.owner, keep.group) != 0)
    return false;
  ExtendedAttributes inherited;
  if (!ReadExtendedAttributes(fd, inherited)) return false;
  auto named = [](const std::string& name) { return [&name](const auto& entry) { return entry.first == name; }; };
  for (const auto& [name, value] : inherited) {
    if (std::ranges::none_of(keep.extended, named(name)) && fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const auto& entry : keep.extended) {
    // The same value is not set again: a security label, say, may be there already but not be
    // settable by the user.
    if (std::ranges::find(inherited, entry) != inherited.end()) continue;
    if (fsetxattr(fd, entry.first.c_str(), entry.second.data(), entry.second.size(), 0) != 0) return false;
  }
  return fchmod(fd, keep.mode) == 0;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, off_t maxBytes, FileContents& contents,
                           FileAttributes* attributes) {
  const int fd = OpenRegularFile(path.c_str(), O_RDONLY | O_NOCTTY);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (fstat(fd, &contents.status) != 0 || contents.status.st_size > maxBytes ||
      (attributes != nullptr && !ReadAttributes(fd, contents.status, *attributes))) {
    close(fd);
    return ReadResult::kFailed;
  }
  std::string& text = contents.text;
  text.resize(static_cast<std::size_t>(contents.status.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (used > static_cast<std::size_t>(maxBytes)) {  // grew past the limit while read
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
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.native();
}

bool MakeFolder(const std::string& folder) {
  return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(folder));
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  // Another writer may rename its new file over the one opened before its name is read; the name
  // counts only while it still names the file opened.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
      struct stat link {};
      const bool nothingThere = errno == ENOENT && lstat(path.c_str(), &link) != 0 && errno == ENOENT;
      return nothingThere ? std::optional(path) : std::nullopt;
    }
    char target[4096];
    const ssize_t length = readlink(DescriptorPath(fd).c_str(), target, sizeof target);
    struct stat opened {};
    const bool ok = fstat(fd, &opened) == 0;
    close(fd);
    if (!ok || length <= 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    std::string resolved(target, static_cast<std::size_t>(length));
    struct stat named {};
    if (stat(resolved.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
      return resolved;
  }
  return std::nullopt;
}

namespace {

// How often a held lock is tried again: short against the patience of a few hundred
// milliseconds, long enough not to busy the processor.
constexpr auto kLockRetryInterval = std::chrono::milliseconds(2);

bool TakeLockWithin(int fd, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockRetryInterval);
  }
}

}  // namespace

// O_NOFOLLOW: a link in the lock's place must not make the program create or lock a file elsewhere.
ExclusiveLock::ExclusiveLock(const std::string& path, std::chrono::milliseconds patience)
    : m_fd(OpenRegularFile(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY, 0666)) {
  if (m_fd < 0) return;
  if (!TakeLockWithin(m_fd, patience)) {
    close(m_fd);
    m_fd = -1;
  }
}

ExclusiveLock::~ExclusiveLock() {
  if (m_fd >= 0) close(m_fd);
}

namespace {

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

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view contents, const FileAttributes* keep) {
  const std::string folder = FolderOf(path);
  const std::string temporary = path + ".tmp";
  unlink(temporary.c_str());
  // Unnamed until it is whole, so that a writer killed meanwhile leaves nothing behind; a file
  // system without unnamed files gets a named one at once.
  bool unnamed = true;
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    unnamed = false;
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  }
  if (fd < 0) return false;
  bool ok = (keep == nullptr || GiveAttributes(fd, *keep)) && WriteAll(fd, contents) && fsync(fd) == 0;
  ok = ok &&
       (!unnamed || linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0);
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

void RemoveTemporary(const std::string& path) { unlink((path + ".tmp").c_str()); }
