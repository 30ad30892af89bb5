/*
 * Carries out the window calls of CWnd by handing them to the WindowBinding that ties the object
 * to its Qt widget. While there is no binding, most calls do nothing or give zero, null or an
 * empty text, but DlgItem ends the process. Messages run through WindowProc to OnWndMsg first and
 * to the binding's DefaultProc when that leaves them alone.
 */
#include "platform/wnd.h"

#include <cxxabi.h>

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "message_box.h"
#include "platform/menu.h"
#include "qt_text.h"
#include "window_binding.h"

CWnd::CWnd() = default;

// The binding's destructor clears m_binding in this object, so the window has to outlive its
// binding.
CWnd::~CWnd() = default;

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may send further messages to the same window; putting the outer one back lets
  // Default still pass on the right message after such a nested call.
  const CurrentMessage outer = m_current;
  m_current = {message, wParam, lParam};
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_current = outer;
  return result;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_binding ? WindowProc(message, wParam, lParam) : 0;
}

// FALSE means not handled, which sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_binding ? m_binding->DefaultProc(message, wParam, lParam) : 0;
}

// Passes on the message being handled with the parameters it arrived with, even if the handler
// changed its own copies.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::SetWindowText(const char* text) {
  if (m_binding) m_binding->SetText(text ? text : "");
}

std::string CWnd::GetWindowText() const { return m_binding ? m_binding->Text() : std::string(); }

namespace {

// "CComboBox" for the class's type name.
std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the release by free.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && name ? name.get() : type.name();
}

[[noreturn]] void Abort(const std::string& report) {
  std::fprintf(stderr, "%s\n", report.c_str());
  std::abort();
}

}  // namespace

// Gives a reference, so a missing control cannot be reported as null: the process ends with a line
// naming the id and the window.
CWnd& CWnd::DlgItem(int id) const {
  const std::string call = "GetDlgItem(" + std::to_string(id) + ")";
  if (!m_binding) Abort(call + " on a window that is not created");
  if (CWnd* item = m_binding->FindChild(id)) return *item;
  Abort(call + ": the window \"" + GetWindowText() + "\" has no control with this id");
}

void CWnd::ReportWrongClass(int id, const CWnd& item, const std::type_info& asked) const {
  Abort("GetDlgItem<" + ClassName(asked) + ">(" + std::to_string(id) + "): the control is a " +
        ClassName(typeid(item)) + " in the window \"" + GetWindowText() + "\"");
}

void CWnd::InvalidateRect(const RECT* rect, BOOL) {
  if (!m_binding) return;
  // No rectangle means the whole window.
  if (!rect) return m_binding->Invalidate(nullptr);
  // RECT's right and bottom lie just outside the area, so left 10 and right 110 make a width of
  // 100.
  const QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  m_binding->Invalidate(&area);
}

BOOL CWnd::IsIconic() const { return m_binding && m_binding->Widget()->isMinimized(); }

BOOL CWnd::IsWindowEnabled() const {
  // A running modal child makes the window count as disabled even while its widget is enabled.
  return m_binding && m_binding->Widget()->isEnabled() && m_binding->modalChildren == 0;
}

void CWnd::GetClientRect(RECT* rect) const {
  *rect = {};
  if (!m_binding) return;
  const QSize size = m_binding->Widget()->size();
  *rect = {0, 0, size.width(), size.height()};
}

// The new CDC owns its surface, and the caller must hand it back to ReleaseDC, which deletes it.
// Null comes back where the binding supplies no surface.
CDC* CWnd::GetDC() {
  if (!m_binding) return nullptr;
  std::unique_ptr<PaintSurface> surface = m_binding->ClientSurface();
  return surface ? WindowBinding::NewDC(std::move(surface)) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;  // the surface shows what was drawn as it goes
  return dc ? 1 : 0;
}

// The timer's id is also the result, so 0 stands for failure only if ids are not 0.
UINT CWnd::SetTimer(UINT id, UINT elapse) { return m_binding ? m_binding->StartTimer(id, elapse) : 0; }

BOOL CWnd::KillTimer(UINT id) { return m_binding && m_binding->StopTimer(id); }

CMenu* CWnd::GetSystemMenu(BOOL revert) { return m_binding ? m_binding->SystemMenu(revert) : nullptr; }

void CWnd::DragAcceptFiles(BOOL accept) {
  if (m_binding) m_binding->AcceptDrops(accept);
}

void CWnd::SetAccessibleStatus(const RECT* rect, const char* name, BOOL busy) {
  if (!m_binding || !rect) return;
  const QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  m_binding->SetAccessibleStatus(area, FromAnsi(name ? name : ""), busy);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  return RunMessageBox(this, text, caption, type);
}
