#include "platform/system.h"

#include <chrono>
#include <thread>

#include "platform/testing.h"

namespace {
std::function<void(DWORD)> g_sleepObserver;
}

void AfxSetSleepObserverForTesting(std::function<void(DWORD)> observer) { g_sleepObserver = std::move(observer); }

void Sleep(DWORD milliseconds) {
  if (g_sleepObserver) g_sleepObserver(milliseconds);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
