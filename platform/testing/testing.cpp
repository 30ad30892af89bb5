// The hooks of platform/testing.h. The framework's Sleep, AfxSocketInit and inotify calls sit in
// files of their own (system.cpp, sockets.cpp, inotify_calls.cpp), so that these stand in for
// them: a test program that uses a hook links this file, and the linker then takes the
// definitions here and leaves the framework's three files out. A program links neither this file nor anything of it.
#include "platform/testing.h"

#include <sys/inotify.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "inotify_calls.h"
#include "platform/system.h"
#include "platform/winapp.h"
#include "process_command_line.h"
#include "socket_probe.h"

namespace {
std::function<void(DWORD)> g_sleepObserver;
bool g_failSocketStartup = false;
bool g_failInotifyInit = false;
bool g_failInotifyAddWatch = false;
}  // namespace

void AfxSetSleepObserverForTesting(std::function<void(DWORD)> observer) { g_sleepObserver = std::move(observer); }

void Sleep(DWORD milliseconds) {
  if (g_sleepObserver) g_sleepObserver(milliseconds);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void AfxFailSocketStartupForTesting(bool fail) { g_failSocketStartup = fail; }

BOOL AfxSocketInit() { return !g_failSocketStartup && SocketLayerUsable() ? TRUE : FALSE; }

void AfxSetCommandLineForTesting(int argc, const char* const* argv) { RecordCommandLine(argc, argv); }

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
