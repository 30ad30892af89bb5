/*
 * Drives Qt windows from a test: waits that keep events flowing, scripted answers to windows,
 * simulated input and a fixture that breaks hangs. A modal window blocks the code that opens it,
 * so AnswerNextModal or AnswerNextPopup has to be called before the action that opens the window.
 * RunModal likewise queues its body first and then enters the dialog's loop. Each test gets its
 * own configuration directory and a watchdog, which TearDown removes before it looks for windows
 * left open.
 */
#include "support/window_test.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <utility>

// The condition is tried before the clock, so one that already holds succeeds even with a zero
// timeout. A handler that blocks can overrun the limit, which is checked only between rounds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents can leave objects given to deleteLater() alive, so a wait for one to disappear
    // needs this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void ProcessEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

namespace {

// Polls from a timer, so it also fires inside the new window's own loop.
void AnswerNext(std::function<QWidget*()> current, std::function<void(QWidget*)> answer, int timeoutMs) {
  auto* poll = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  // A window already on top is not the one to answer: with dialog A open, the poll passes over A
  // and answers B when B opens above it.
  QWidget* before = current();
  auto check = [poll, clock, before, current = std::move(current), answer = std::move(answer), timeoutMs] {
    QWidget* modal = current();
    if (modal && modal != before && modal->isVisible()) {
      // Stopped before answering, because the answer may run an event loop in which this timer
      // would fire again and answer twice.
      poll->stop();
      poll->deleteLater();
      answer(modal);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no window opened to answer (" << (before ? before->metaObject()->className() : "none")
                    << " on top)";
    }
  };
  QObject::connect(poll, &QTimer::timeout, poll, std::move(check));
  poll->start(10);
}

}  // namespace

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
  AnswerNext(ActiveModal, std::move(answer), timeoutMs);
}

void AnswerNextPopup(std::function<void(QWidget*)> answer, int timeoutMs) {
  AnswerNext([] { return QApplication::activePopupWidget(); }, std::move(answer), timeoutMs);
}

int RunModal(CDialog& dialog, const std::function<void()>& body) {
  // The timer fires once events are processed, normally inside DoModal's loop. The body has to get
  // the dialog closed, or DoModal goes on until the watchdog ends it.
  QTimer::singleShot(0, [&dialog, body] {
    if (!WaitFor([&] { return dialog.HasWindow() && AfxWidgetOf(&dialog)->isActiveWindow(); })) {
      ADD_FAILURE() << "the dialog did not open";
      return;
    }
    body();
  });
  return dialog.DoModal();
}

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void Click(QWidget* target) { QTest::mouseClick(target, Qt::LeftButton); }

namespace {
constexpr int kWatchdogMs = 30000;
}

void WindowTest::SetUp() {
  setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
  // A test that leaves a modal window waiting for input would hang: end its loops instead.
  m_watchdog = new QTimer;
  m_watchdog->setSingleShot(true);
  QObject::connect(m_watchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "the test still waited on a window after " << kWatchdogMs << " ms";
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Modal windows are ended one by one from the active one outwards; events are processed
    // between them so that nested loops can react.
    while (QWidget* modal = ActiveModal()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(-1);
      } else {
        modal->hide();
      }
      QCoreApplication::processEvents();
    }
  });
  m_watchdog->start(kWatchdogMs);
}

// Every window a test opens must be closed again by the test.
void WindowTest::TearDown() {
  // Deleting the timer also stops it, so it cannot fire during a later test.
  delete m_watchdog;
  // Hidden windows are passed over. Visible ones fail this test and are closed, so they do not
  // disturb the next.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    ADD_FAILURE() << "a window was left open: " << widget->windowTitle().toStdString();
    widget->close();
  }
}

std::string WindowTest::SettingsPath() const { return AfxGetApp()->SettingsFilePath(); }

std::string WindowTest::SettingsBytes() const { return ReadBytes(SettingsPath()); }

void WindowTest::WriteSettings(const std::string& bytes) const { WriteBytes(SettingsPath(), bytes); }
