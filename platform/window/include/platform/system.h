// Small system services.
#pragma once

#include "platform/afx_types.h"

// System settings a program may ask about: SPI_GETSCREENREADER puts into *(BOOL*)value whether
// assistive technology such as a screen reader follows the program's windows.
enum : UINT { SPI_GETSCREENREADER = 0x0046 };
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT flags);

// Milliseconds since the system started, from a clock that never goes back.
ULONGLONG GetTickCount64();
