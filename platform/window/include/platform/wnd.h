// CWnd: a window or a control, addressed by the program through messages and a few direct calls.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/afx_types.h"
#include "platform/message_map.h"

class CDC;
class CMenu;
class WindowBinding;

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Runs the message through this window's message table, else its default handling.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Replaces the title of a window or the text of a control, also when it is unchanged.
  void SetWindowText(const char* text);
  std::string GetWindowText() const;

  // The control with this id, as the control class its template gives it (CWnd: whatever its
  // class). Asking before the window is created, for an id it lacks or for another class is a
  // programming error: it is reported on standard error and the program aborts.
  template <class Control = CWnd>
  Control& GetDlgItem(int id) const {
    CWnd& item = DlgItem(id);
    if (auto* control = dynamic_cast<Control*>(&item)) return *control;
    ReportWrongClass(id, item, typeid(Control));
  }

  // WM_TIMER about every `elapse` ms until KillTimer or the window ends; ticks never pile up.
  // A second call with the same id restarts that timer.
  UINT SetTimer(UINT id, UINT elapse);
  BOOL KillTimer(UINT id);

  CMenu* GetSystemMenu(BOOL revert);

  // Requests a WM_PAINT for rect (nullptr: the whole client area); painting follows later.
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  BOOL IsIconic() const;
  // False while a modal window owned by this one runs.
  BOOL IsWindowEnabled() const;
  void GetClientRect(RECT* rect) const;

  // The client area's device context: drawing shows at once, outside the paint cycle.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  void DragAcceptFiles(BOOL accept);

  // Tells assistive technology of a status the window draws itself at rect of its client area,
  // where no control stands: its name, and whether the work it shows runs (busy). Each call
  // replaces what the last one said.
  void SetAccessibleStatus(const RECT* rect, const char* name, BOOL busy);

  // A message box owned by this window; caption nullptr means the application name.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

  // True while the window exists on screen (between creation and destruction).
  bool HasWindow() const { return m_binding != nullptr; }

 protected:
  // The message table; true when an entry handled the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being dispatched.
  LRESULT Default();

 private:
  friend class WindowBinding;
  struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  CWnd& DlgItem(int id) const;
  [[noreturn]] void ReportWrongClass(int id, const CWnd& item, const std::type_info& asked) const;

  WindowBinding* m_binding = nullptr;
  CurrentMessage m_current;
};
