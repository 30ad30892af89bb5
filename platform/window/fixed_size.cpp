/*
 * Takes a window out of the maximised state as soon as it enters it, through an event filter that
 * the window owns.
 */
#include "fixed_size.h"

#include <QEvent>
#include <QWidget>

namespace {

class MaximiseUndoer : public QObject {
 public:
  explicit MaximiseUndoer(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the maximised bit is cleared, so other states such as full screen survive.
    if (watched == m_window && event->type() == QEvent::WindowStateChange &&
        (m_window->windowState() & Qt::WindowMaximized))
      m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    return false;
  }

 private:
  QWidget* m_window;
};

}  // namespace

void KeepFromMaximising(QWidget* window) { new MaximiseUndoer(window); }  // owned by the window
