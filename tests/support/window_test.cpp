#include "tests/support/window_test.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
  // Polls from a timer, so it also fires inside the modal window's own loop.
  auto* poll = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QWidget* before = ActiveModal();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, before, answer, timeoutMs] {
    QWidget* modal = ActiveModal();
    if (modal && modal != before && modal->isVisible()) {
      poll->stop();
      poll->deleteLater();
      answer(modal);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no modal window opened";
    }
  });
  poll->start(10);
}

int RunModal(CDialog& dialog, const std::function<void()>& body) {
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

void WindowTest::SetUp() { setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1); }

// Every window a test opens must be closed again by the test.
void WindowTest::TearDown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    ADD_FAILURE() << "a window was left open: " << widget->windowTitle().toStdString();
    widget->close();
  }
}

std::string WindowTest::SettingsPath() const { return AfxGetApp()->SettingsFilePath(); }

std::string WindowTest::SettingsBytes() const { return ReadBytes(SettingsPath()); }

void WindowTest::WriteSettings(const std::string& bytes) const { WriteBytes(SettingsPath(), bytes); }
