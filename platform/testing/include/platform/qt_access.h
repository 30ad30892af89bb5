// For tests: the Qt widget that shows a window, to drive it with real input and read its pixels.
#pragma once

#include <QWidget>

#include "window_binding.h"

inline QWidget* AfxWidgetOf(const CWnd* wnd) {
  WindowBinding* binding = WindowBinding::Of(wnd);
  return binding ? binding->Widget() : nullptr;
}
