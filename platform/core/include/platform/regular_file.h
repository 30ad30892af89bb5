// Opening a path only when it names a regular file, so that a FIFO, a device or a folder in its
// place, there from the start or swapped in between a check and the open, is never opened: a
// FIFO's open lets its waiting writers or readers through, and a device's open may act at once.
#pragma once

#include <sys/types.h>

#include <string>

// open(path, flags) for a regular file only: the path is first opened with O_PATH, which opens
// nothing behind it, the kind checked with fstat(), and the very file checked is then opened with
// flags through /proc/self/fd. Links are followed unless flags holds O_NOFOLLOW. With O_CREAT, a
// missing file is created (O_EXCL, so nothing that is there is opened by the creation). Returns
// the descriptor, or -1 with errno set: the open's own error, EISDIR for a folder, ENXIO for
// anything else that is no regular file. The descriptor is close-on-exec.
int OpenRegularFile(const char* path, int flags, mode_t mode = 0);

// Opens the file that fd refers to anew with flags, close-on-exec: the same file, whatever its
// path names by now.
int ReopenFile(int fd, int flags);

// The /proc/self/fd path of fd: its link names the file fd refers to, and opening or linking
// through it reaches that very file.
std::string DescriptorPath(int fd);
