/*
 * Makes close() fail with a chosen error for one file while a CloseFault lives. The constructor
 * arms a path, __wrap_close compares each descriptor with it, and the numbers it failed stay
 * listed until the next fault is armed.
 */
#include "support/close_fault.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

// The linker's --wrap=close names both: calls to close() reach __wrap_close, and __real_close is
// the C library's.
extern "C" int __real_close(int fd);  // NOLINT(bugprone-reserved-identifier)

namespace {

struct Armed {
  std::string path;  // as /proc/self/fd shows it
  int error;
};
std::optional<Armed> g_armed;
std::vector<int> g_failed;

// Matches only descriptors opened write-only, so reading the same file closes normally. g_armed
// must be set, as it is dereferenced here.
bool IsArmedFile(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY) return false;
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  return length > 0 && std::string(target, static_cast<std::size_t>(length)) == g_armed->path;
}

}  // namespace

extern "C" int __wrap_close(int fd) {  // NOLINT(bugprone-reserved-identifier)
  if (!g_armed || !IsArmedFile(fd)) return __real_close(fd);
  // Closed for real first, so the simulated error leaks no descriptor.
  if (__real_close(fd) != 0) return -1;
  g_failed.push_back(fd);
  errno = g_armed->error;
  return -1;
}

CloseFault::CloseFault(const std::string& path, int error) {
  // Symbolic links are resolved to match what /proc shows; canonical() throws if the file does not
  // exist yet.
  g_armed = Armed{std::filesystem::canonical(path).string(), error};
  g_failed.clear();
}

CloseFault::~CloseFault() { g_armed.reset(); }

const std::vector<int>& CloseFault::Failed() { return g_failed; }
