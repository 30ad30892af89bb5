#include "file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace {

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, off_t maxBytes, FileContents& contents) {
  // O_NONBLOCK: a FIFO at the path must not hang the reader; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (fstat(fd, &contents.status) != 0 || !S_ISREG(contents.status.st_mode) || contents.status.st_size > maxBytes) {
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

std::optional<std::string> LinkTarget(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    char target[4096];
    const ssize_t length = readlink(current.c_str(), target, sizeof target);
    // Not a link, or nothing there yet; any other error fails the write that follows.
    if (length < 0) return current;
    if (length == 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    const std::string_view next(target, static_cast<std::size_t>(length));
    // An absolute target replaces the folder; a relative one is read inside it.
    current = (std::filesystem::path(current).parent_path() / next).native();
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

// O_NONBLOCK: opening a FIFO waits for a writer otherwise. O_NOFOLLOW: a link in the lock's place
// must not make the program create or lock a file elsewhere.
ExclusiveLock::ExclusiveLock(const std::string& path, std::chrono::milliseconds patience)
    : m_fd(open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666)) {
  if (m_fd < 0) return;
  struct stat status {};
  if (fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode) || !TakeLockWithin(m_fd, patience)) {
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

bool ReplaceFile(const std::string& path, std::string_view contents, std::optional<mode_t> permissions) {
  const std::string temporary = path + ".tmp";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  bool ok = (!permissions || fchmod(fd, *permissions) == 0) && WriteAll(fd, contents) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}
