/*
 * Starts a system move of a window and, in case that one does not take, leaves an event filter on
 * the application that waits for the next press. The filter object is a child of the window and
 * carries a name while it waits, so a second request finds it and adds none. It ends through Done,
 * or with its window.
 */
#include "window_move.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* kName = "next press move";  // one a window, found by its name

class NextPressMove : public QObject {
 public:
  explicit NextPressMove(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QString::fromLatin1(kName));
    QApplication::setOverrideCursor(Qt::SizeAllCursor);
    qApp->installEventFilter(this);
  }
  ~NextPressMove() override {
    // After Done the cursor is already restored; a second restore would take off an override set
    // by someone else.
    if (!m_done) Stop();  // the window went first
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_done) return false;
    switch (event->type()) {
      case QEvent::Move:
        // The window moved, so the wait has served its purpose.
        if (watched == m_window) Done();
        return false;
      case QEvent::MouseButtonPress: {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Presses in other windows pass through and the wait goes on.
        if (!widget || widget->window() != m_window) return false;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_window->windowHandle())
          m_window->windowHandle()->startSystemMove();
        Done();
        return true;  // the press is the move's, not the control's
      }
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        Done();
        return true;
      default: return false;
    }
  }

 private:
  void Stop() {
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
  }
  void Done() {
    m_done = true;
    setObjectName(QString());  // a move asked for meanwhile waits anew
    Stop();
    // Deletion waits for the event loop, as Done runs inside this object's own eventFilter.
    deleteLater();
  }

  QWidget* m_window;
  bool m_done = false;
};

}  // namespace

void StartWindowMove(QWidget* window) {
  if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
  if (!window->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
    new NextPressMove(window);  // owned by the window
}
