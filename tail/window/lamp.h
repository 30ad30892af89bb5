// The activity lamp: a rectangle in the main window's client area, red while a read runs.
#pragma once

#include "platform/afx_types.h"

constexpr RECT kLampRect = {15, 17, 30, 25};  // 15 x 8 pixels, left of the file selector
constexpr COLORREF kLampReading = RGB(255, 0, 0);
constexpr COLORREF kLampIdle = RGB(0, 255, 0);
// What a screen reader tells of the lamp: the file being read, or not.
constexpr char kLampReadingName[] = "読み込み中";
constexpr char kLampIdleName[] = "待機中";

// The lamp stays red this long after a read, so that a quick read is seen too; its own timer
// (timer 1 is the refresh) turns it green.
constexpr UINT kLampTimer = 2;
constexpr UINT kLampPauseMs = 10;
