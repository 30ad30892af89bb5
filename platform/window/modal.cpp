/*
 * Keeps a stack of the modal windows now running. A ModalScope pushes its window and raises the
 * owner's modalChildren, and its destructor undoes both. SafeOwner walks the stack from the top,
 * passing over the null entries of toolkit boxes.
 */
#include "modal.h"

#include <algorithm>
#include <vector>

#include "platform/winapp.h"
#include "window_binding.h"

namespace {
std::vector<CWnd*> g_modalWindows;
}

CWnd* SafeOwner(CWnd* parent, const CWnd* self) {
  if (parent && parent->HasWindow()) return parent;
  for (auto it = g_modalWindows.rbegin(); it != g_modalWindows.rend(); ++it)
    if (*it && *it != self && (*it)->HasWindow()) return *it;
  CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
  return main && main != self && main->HasWindow() ? main : nullptr;
}

QWidget* OwnerWidget(CWnd* owner) {
  WindowBinding* binding = WindowBinding::Of(owner);
  return binding ? binding->Widget()->window() : nullptr;
}

ModalScope::ModalScope(CWnd* window, CWnd* owner) : m_window(window), m_owner(owner) {
  g_modalWindows.push_back(window);
  if (WindowBinding* binding = WindowBinding::Of(owner)) ++binding->modalChildren;
}

ModalScope::~ModalScope() {
  auto it = std::find(g_modalWindows.rbegin(), g_modalWindows.rend(), m_window);
  // base() points one past the reverse iterator's element, hence next(); searching backwards
  // removes the innermost of equal entries.
  if (it != g_modalWindows.rend()) g_modalWindows.erase(std::next(it).base());
  if (WindowBinding* binding = WindowBinding::Of(m_owner)) --binding->modalChildren;
}
