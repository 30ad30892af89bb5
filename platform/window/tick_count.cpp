/*
 * Milliseconds of the monotonic clock, which setting the system time does not move.
 */
#include <time.h>

#include "platform/system.h"

ULONGLONG GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}
