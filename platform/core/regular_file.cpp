/*
 * Opens a path only if it leads to a regular file: a handle pins the file, is checked, and is
 * reopened through /proc.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int OpenChecked(const char* path, int flags) {
  // O_PATH never waits on a FIFO; with O_NOFOLLOW a final link is itself the handle and ends as
  // ENXIO.
  const int handle = open(path, O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW));
  if (handle < 0) return -1;
  struct stat status {};
  int fd = -1;
  if (fstat(handle, &status) == 0) {
    if (S_ISREG(status.st_mode))
      fd = ReopenFile(handle, flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW));
    else
      errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
  }
  // close may overwrite the errno meant for the caller.
  const int error = errno;
  close(handle);
  errno = error;
  return fd;
}

}  // namespace

std::string DescriptorPath(int fd) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return path;
}

int ReopenFile(int fd, int flags) {
  // The descriptor's link leads to the file it was opened on, whatever the path names by now.
  return open(DescriptorPath(fd).c_str(), flags | O_CLOEXEC);
}

int OpenRegularFile(const char* path, int flags, mode_t mode) {
  // O_EXCL makes a new file or fails; only EEXIST leads on to the check.
  if ((flags & O_CREAT) != 0) {
    const int created = open(path, flags | O_EXCL | O_CLOEXEC, mode);
    if (created >= 0 || errno != EEXIST) return created;
  }
  return OpenChecked(path, flags);
}
