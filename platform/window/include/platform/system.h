// Small system services.
#pragma once

#include "platform/afx_types.h"

void Sleep(DWORD milliseconds);
