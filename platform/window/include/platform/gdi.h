// Drawing: device contexts over a window's client area, solid brushes and icons.
#pragma once

#include <memory>

#include "platform/afx_types.h"
#include "platform/message_map.h"

class CWnd;
class CDC;
using HDC = CDC*;
class PaintSurface;

class CBrush {
 public:
  explicit CBrush(COLORREF color) : m_color(color) {}
  COLORREF Color() const { return m_color; }

 private:
  COLORREF m_color;
};

class CDC {
 public:
  ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // An opaque fill of exactly the rectangle.
  void FillSolidRect(const RECT* rect, COLORREF color);
  // A border one pixel wide on the rectangle's outermost pixels.
  int FrameRect(const RECT* rect, const CBrush* brush);
  BOOL DrawIcon(int x, int y, HICON icon);
  HDC GetSafeHdc() { return this; }

 protected:
  explicit CDC(std::unique_ptr<PaintSurface> surface);

 private:
  friend class WindowBinding;
  std::unique_ptr<PaintSurface> m_surface;
};

// The device context of one WM_PAINT: construct it inside the paint handler.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
};

int GetSystemMetrics(int index);
