/*
 * Puts a FIFO in place of a file at the very moment the program opens it. Constructing
 * SwapToFifoAtOpen arms a process-wide record; the next wrapped open() of exactly that path string
 * renames the FIFO over it, then opens whatever now stands there. The same wrapper counts opens
 * that yielded a FIFO, and the destructor disarms the swap.
 */
#include "support/open_swap.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <optional>

// The linker's --wrap=open names both: calls to open() reach __wrap_open, and __real_open is the
// C library's.
extern "C" int __real_open(const char* path, int flags, ...);  // NOLINT(bugprone-reserved-identifier)

namespace {

struct Armed {
  std::string path;
  std::string fifo;
  bool swapped = false;
};
std::optional<Armed> g_armed;
int g_fifosOpened = 0;

}  // namespace

extern "C" int __wrap_open(const char* path, int flags, ...) {  // NOLINT(bugprone-reserved-identifier)
  mode_t mode = 0;
  // O_TMPFILE shares a bit with O_DIRECTORY, so its whole mask is compared: a plain directory open
  // passes no mode to read.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  // A failed rename leaves `swapped` false, so the next open of the path tries again.
  if (g_armed && !g_armed->swapped && g_armed->path == path)
    g_armed->swapped = std::rename(g_armed->fifo.c_str(), path) == 0;
  const int fd = __real_open(path, flags, mode);
  struct stat status {};
  // A failed open skips fstat, which keeps open's errno for the caller.
  if (fd >= 0 && (flags & O_PATH) == 0 && fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) ++g_fifosOpened;
  return fd;
}

SwapToFifoAtOpen::SwapToFifoAtOpen(std::string path, std::string fifo) {
  g_armed = Armed{std::move(path), std::move(fifo)};
  g_fifosOpened = 0;
}

SwapToFifoAtOpen::~SwapToFifoAtOpen() { g_armed.reset(); }

bool SwapToFifoAtOpen::Swapped() const { return g_armed && g_armed->swapped; }

int SwapToFifoAtOpen::FifosOpened() { return g_fifosOpened; }
