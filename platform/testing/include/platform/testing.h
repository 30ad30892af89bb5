// Hooks through which tests reach what no input can: a failing network start-up, another command
// line, a screen reader that follows the windows, and change notifications that the system
// refuses. They live in the test-only platform_window_testing, never in a program.
#pragma once

#include "platform/afx_types.h"

// Makes AfxSocketInit fail until called again with false.
void AfxFailSocketStartupForTesting(bool fail);
// Replaces the recorded command line.
void AfxSetCommandLineForTesting(int argc, const char* const* argv);
// Has the framework behave as when a screen reader follows its windows, until called with false.
void AfxSetScreenReaderForTesting(bool active);

// Makes inotify_init, or inotify_add_watch, fail until called again with false, as they do
// when the user's inotify limits are used up.
void AfxFailInotifyInitForTesting(bool fail);
void AfxFailInotifyAddWatchForTesting(bool fail);
