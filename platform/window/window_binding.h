// The tie between a CWnd and the Qt widget that shows it. Only the framework sees this.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/wnd.h"

class WindowBinding {
 public:
  explicit WindowBinding(CWnd& wnd);
  virtual ~WindowBinding();
  WindowBinding(const WindowBinding&) = delete;
  WindowBinding& operator=(const WindowBinding&) = delete;

  static WindowBinding* Of(const CWnd* wnd) { return wnd ? wnd->m_binding : nullptr; }
  CWnd& Wnd() const { return m_wnd; }
  virtual QWidget* Widget() const = 0;

  // Sends a message to the window through its message table.
  LRESULT Dispatch(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return m_wnd.WindowProc(message, wParam, lParam);
  }

  // The window's own handling of messages its table left alone.
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void SetText(const char* text);
  virtual std::string Text() const;
  // The top-level window's id lookup; controls answer for themselves only.
  virtual CWnd* FindChild(int id) const;
  virtual int ControlId() const { return 0; }

  UINT StartTimer(UINT id, UINT elapse);
  bool StopTimer(UINT id);
  virtual CMenu* SystemMenu(BOOL revert);
  virtual void AcceptDrops(BOOL accept);
  // Asks for a paint of area (nullptr: all of the window) from the loop.
  virtual void Invalidate(const QRect* area);
  // What the window draws itself at area, told to assistive technology; only dialogs have one.
  virtual void SetAccessibleStatus(const QRect&, const QString&, bool) {}

  // Device contexts; a top-level window supplies them for itself and its children.
  virtual std::unique_ptr<PaintSurface> ClientSurface() { return nullptr; }
  virtual std::unique_ptr<PaintSurface> PaintEventSurface() { return ClientSurface(); }
  static CDC* NewDC(std::unique_ptr<PaintSurface> surface) { return new CDC(std::move(surface)); }
  static PaintSurface* SurfaceOf(CDC* dc) { return dc->m_surface.get(); }

  // How many modal windows owned by this one run now.
  int modalChildren = 0;

 private:
  CWnd& m_wnd;
  std::unique_ptr<class TimerRelay> m_timers;
};

// A drawing target: the painter and what to do when the drawing is done.
class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  virtual class QPainter& Painter() = 0;
  // Tells the surface which area a drawing covered.
  virtual void Drawn(const QRect&) {}
};
