// Hooks through which tests reach moments that no input can: the middle of a pause, a failing
// network start-up, another command line, and a screen reader that follows the windows. They live in the test-only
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
// Has the framework behave as when a screen reader follows its windows, until called with false.
void AfxSetScreenReaderForTesting(bool active);
