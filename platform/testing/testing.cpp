// The hooks of platform/testing.h. The framework's AfxSocketInit, ScreenReaderActive and inotify
// calls sit in files of their own (sockets.cpp, screen_reader.cpp, inotify_calls.cpp), so that
// these stand in for them: a test program that uses a hook links this file, and the linker then
// takes the definitions here and leaves the framework's three files out.
// A program links neither this file nor anything of it.
#include "platform/testing.h"

#include <sys/inotify.h>

#include <cerrno>
#include <cstdint>

#include "inotify_calls.h"
#include "platform/system.h"
#include "platform/winapp.h"
#include "process_command_line.h"
#include "screen_reader.h"
#include "socket_probe.h"

namespace {
bool g_failSocketStartup = false;
bool g_screenReader = false;
bool g_failInotifyInit = false;
bool g_failInotifyAddWatch = false;
}  // namespace

void AfxFailSocketStartupForTesting(bool fail) { g_failSocketStartup = fail; }

BOOL AfxSocketInit() { return !g_failSocketStartup && SocketLayerUsable() ? TRUE : FALSE; }

void AfxSetCommandLineForTesting(int argc, const char* const* argv) { RecordCommandLine(argc, argv); }

void AfxSetScreenReaderForTesting(bool active) { g_screenReader = active; }

bool ScreenReaderActive() { return g_screenReader; }

void AfxFailInotifyInitForTesting(bool fail) { g_failInotifyInit = fail; }

void AfxFailInotifyAddWatchForTesting(bool fail) { g_failInotifyAddWatch = fail; }

int InotifyInit() {
  if (!g_failInotifyInit) return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  errno = EMFILE;  // the user's limit of inotify instances reached
  return -1;
}

int InotifyAddWatch(int fd, const char* path, std::uint32_t mask) {
  if (!g_failInotifyAddWatch) return inotify_add_watch(fd, path, mask);
  errno = ENOSPC;  // the user's limit of watches reached
  return -1;
}
