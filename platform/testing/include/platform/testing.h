// Hooks through which tests reach moments that no input can: the middle of a pause, a failing
// network start-up, another command line, and change notifications that the system refuses. They live in the test-only
// platform_window_testing, never in a program.
#pragma once

#include <functional>

#include "platform/afx_types.h"

// Called at the start of every Sleep with its duration; nullptr removes it.
void AfxSetSleepObserverForTesting(std::function<void(DWORD)> observer);
// Makes AfxSocketInit fail until called again with false.
void AfxFailSocketStartupForTesting(bool fail);
// Replaces the recorded command line.
void AfxSetCommandLineForTesting(int argc, const char* const* argv);
// Makes inotify_init, or inotify_add_watch, fail until called again with false, as they do
// when the user's inotify limits are used up.
void AfxFailInotifyInitForTesting(bool fail);
void AfxFailInotifyAddWatchForTesting(bool fail);
