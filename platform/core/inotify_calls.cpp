/*
 * Hands both calls straight to the system, leaving errno as set there.
 */
#include "inotify_calls.h"

#include <sys/inotify.h>

int InotifyInit() { return inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

int InotifyAddWatch(int fd, const char* path, std::uint32_t mask) { return inotify_add_watch(fd, path, mask); }
