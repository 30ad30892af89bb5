// Opening the watched file only when it is a regular file, in a way that a path changed at the
// same moment cannot get round: a FIFO, a socket or a device is never opened.
#pragma once

// Opens path with flags (O_CLOEXEC and O_NOCTTY added) and gives the descriptor, or -1 with errno
// set: EISDIR for a folder, ENXIO for anything else that is no regular file. The path is first
// opened as a location only (O_PATH), which runs no FIFO's or device's open, the kind is read
// from that descriptor, and the very file checked is then opened through /proc/self/fd.
int OpenRegularFile(const char* path, int flags);

// Opens the file that fd refers to anew, with flags (O_CLOEXEC and O_NOCTTY added): the same
// file, whatever its path names by now.
int ReopenFile(int fd, int flags);
