// Whether another process sleeps, as it does blocked in a call (in a FIFO's open, say).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

inline bool ProcessSleeps(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t afterName = line.rfind(')');
  return afterName != std::string::npos && line.compare(afterName, 3, ") S") == 0;
}

// Waits, without a window's event loop, until the process sleeps; false only if it has not after
// two minutes, which no busy machine explains.
inline bool WaitUntilProcessSleeps(pid_t pid) {
  for (int waited = 0; waited < 120000; ++waited) {
    if (ProcessSleeps(pid)) return true;
    usleep(1000);
  }
  return false;
}
