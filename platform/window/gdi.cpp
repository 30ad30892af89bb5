/*
 * Draws filled rectangles, one-pixel frames and icons with the painter of the surface behind a
 * device context. Each drawing call first checks that there is a surface, then paints and reports
 * the touched area through Drawn. A paint context takes its surface from the window's binding.
 */
#include "platform/gdi.h"

#include <QColor>
#include <QPainter>

#include "icons.h"
#include "window_binding.h"

namespace {

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Right and bottom lie just outside the rectangle: left 2 and right 5 give width 3, pixels 2 to 4.
QRect RectOf(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

}  // namespace

CDC::CDC(std::unique_ptr<PaintSurface> surface) : m_surface(std::move(surface)) {}

CDC::~CDC() = default;

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (!m_surface || !rect) return;
  const QRect area = RectOf(*rect);
  m_surface->Painter().fillRect(area, ColorOf(color));
  m_surface->Drawn(area);
}

int CDC::FrameRect(const RECT* rect, const CBrush* brush) {
  if (!m_surface || !rect || !brush) return 0;
  const QRect area = RectOf(*rect);
  if (area.isEmpty()) return 0;
  QPainter& painter = m_surface->Painter();
  const QColor color = ColorOf(brush->Color());
  painter.fillRect(area.left(), area.top(), area.width(), 1, color);
  // QRect's bottom() is top + height - 1, so this row is still inside the area.
  painter.fillRect(area.left(), area.bottom(), area.width(), 1, color);
  painter.fillRect(area.left(), area.top(), 1, area.height(), color);
  painter.fillRect(area.right(), area.top(), 1, area.height(), color);
  m_surface->Drawn(area);
  return 1;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!m_surface || !icon) return FALSE;
  const int size = GetSystemMetrics(SM_CXICON);
  m_surface->Painter().drawPixmap(x, y, icon->Pixmap(size));
  m_surface->Drawn(QRect(x, y, size, size));
  return TRUE;
}

// With no binding the surface is null, and drawing calls do nothing.
CPaintDC::CPaintDC(CWnd* wnd) : CDC(WindowBinding::Of(wnd) ? WindowBinding::Of(wnd)->PaintEventSurface() : nullptr) {}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
  }
}
