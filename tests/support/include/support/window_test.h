// Support for tests that open windows on Qt's offscreen platform: waiting without sleeps, answering
// modal windows from inside their loops, and a settings folder of each test's own.
#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/afx.h"
#include "platform/qt_access.h"
#include "support/temp_dir.h"

// Processes events until condition holds; false when timeoutMs passed first.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
// Processes events for ms milliseconds.
void ProcessEventsFor(int ms);

// Runs answer on the next modal window that opens (a dialog, a message box, a file dialog), from
// inside its loop; the answer is expected to end it. Fails the test if none opens in time.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 5000);
// The same for the next pop-up menu.
void AnswerNextPopup(std::function<void(QWidget*)> answer, int timeoutMs = 5000);
// The modal window now on top, or nullptr.
QWidget* ActiveModal();

// Runs dialog with DoModal and calls body inside its loop once it is shown; body ends it.
int RunModal(CDialog& dialog, const std::function<void()>& body);

// Real key and mouse input.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Click(QWidget* target);

// Each test gets an empty settings folder ($XDG_CONFIG_HOME) and cleared program state.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings file's bytes, and a way to give it some before the test acts.
  std::string SettingsBytes() const;
  void WriteSettings(const std::string& bytes) const;
  std::string SettingsPath() const;

  TempDir m_dir;

 private:
  class QTimer* m_watchdog = nullptr;
};
