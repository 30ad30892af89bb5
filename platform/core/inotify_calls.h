// The two inotify calls that can fail for want of the user's limits, in a file of their own so
// that a test program can link failing ones in their place (platform/testing.h).
#pragma once

#include <cstdint>

// inotify_init1 without blocking, closed on exec; -1 when it fails.
int InotifyInit();
// inotify_add_watch; -1 when it fails.
int InotifyAddWatch(int fd, const char* path, std::uint32_t mask);
