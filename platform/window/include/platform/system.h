// Small system services.
#pragma once

#include "platform/afx_types.h"

void Sleep(DWORD milliseconds);
// Milliseconds since the system started, from a clock that never goes back.
ULONGLONG GetTickCount64();
