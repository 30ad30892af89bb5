// The hooks of platform/testing.h. The framework's Sleep, AfxSocketInit and ScreenReaderActive
// sit in files of their own (system.cpp, sockets.cpp, screen_reader.cpp), so that these stand in
// for them: a test program that uses a hook links this file, and the linker then takes the
// definitions here and leaves the framework's three files out. A program links neither this file
// nor anything of it.
#include "platform/testing.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/system.h"
#include "platform/winapp.h"
#include "process_command_line.h"
#include "screen_reader.h"
#include "socket_probe.h"

namespace {
std::function<void(DWORD)> g_sleepObserver;
bool g_failSocketStartup = false;
bool g_screenReader = false;
}  // namespace

void AfxSetSleepObserverForTesting(std::function<void(DWORD)> observer) { g_sleepObserver = std::move(observer); }

void Sleep(DWORD milliseconds) {
  if (g_sleepObserver) g_sleepObserver(milliseconds);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void AfxFailSocketStartupForTesting(bool fail) { g_failSocketStartup = fail; }

BOOL AfxSocketInit() { return !g_failSocketStartup && SocketLayerUsable() ? TRUE : FALSE; }

void AfxSetCommandLineForTesting(int argc, const char* const* argv) { RecordCommandLine(argc, argv); }

void AfxSetScreenReaderForTesting(bool active) { g_screenReader = active; }

bool ScreenReaderActive() { return g_screenReader; }
