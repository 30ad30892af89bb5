// Modal windows: which window owns a new one, and the owner's input held while it runs.
#pragma once

class CWnd;
class QWidget;

// The owner of a modal window that was given `parent`: the parent when it has a window, else the
// innermost modal window now running, else the application's main window (never `self`).
CWnd* SafeOwner(CWnd* parent, const CWnd* self);
QWidget* OwnerWidget(CWnd* owner);

// While alive, `window` (may be null for the toolkit's own boxes) is the innermost modal window
// and `owner` counts as disabled.
class ModalScope {
 public:
  ModalScope(CWnd* window, CWnd* owner);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  CWnd* m_window;
  CWnd* m_owner;
};
