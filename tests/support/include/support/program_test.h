// Support for tests of the program's windows: program state cleared for each test, the command
// line to start with, and the main window run modally with the test inside its loop.
#pragma once

#include <string>
#include <vector>

#include "support/window_test.h"
#include "tail_dlg.h"

class ProgramTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The command line the next main window sees, program path first.
  void SetCommandLine(const std::vector<std::string>& arguments);
  // Runs a main window as the application's main window; body runs inside its loop and ends it.
  int RunMainWindow(CTailDlg& dialog, const std::function<void()>& body);

  static CComboBox& Selector(CTailDlg& dialog);
  static CWnd& View(CTailDlg& dialog);
  // The selector's items in list order.
  static std::vector<std::string> Items(CTailDlg& dialog);
};
