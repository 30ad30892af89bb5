/*
 * Checks a path's kind through an O_PATH descriptor, then reopens that same descriptor for real
 * use; the caller owns what is returned.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int ReopenFile(int fd, int flags) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  return open(link.c_str(), flags | O_CLOEXEC | O_NOCTTY);
}

int OpenRegularFile(const char* path, int flags) {
  const int location = open(path, O_PATH | O_CLOEXEC);
  if (location < 0) return -1;
  struct stat status {};
  int fd = -1;
  if (fstat(location, &status) == 0) {
    if (S_ISREG(status.st_mode))
      fd = ReopenFile(location, flags);
    else
      errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
  }
  // close may overwrite errno, so the cause of a failure is kept across it.
  const int error = errno;
  close(location);
  if (fd < 0) errno = error;
  return fd;
}
