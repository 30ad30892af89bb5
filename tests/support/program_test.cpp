/*
 * Resets the program's global state before each test and drives its main window. SetUp runs the
 * window fixture's part first, then clears the current file, the snapshot state and the command
 * line. A test hands its dialog to RunMainWindow and, from the body, reaches the controls through
 * the remaining helpers.
 */
#include "support/program_test.h"

#include "platform/testing.h"
#include "resource.h"
#include "shared_state.h"
#include "tail_app.h"

void ProgramTest::SetUp() {
  WindowTest::SetUp();
  g_curFile[0] = '\0';
  ResetSnapshotState();
  SetCommandLine({"lvane"});
}

void ProgramTest::TearDown() {
  AfxFailSocketStartupForTesting(false);
  WindowTest::TearDown();
}

void ProgramTest::SetCommandLine(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  AfxSetCommandLineForTesting(static_cast<int>(argv.size()), argv.data());
}

int ProgramTest::RunMainWindow(CTailDlg& dialog, const std::function<void()>& body) {
  // Set before the modal loop starts, so that code run from the dialog already finds its main
  // window.
  theApp.m_pMainWnd = &dialog;
  return RunModal(dialog, body);
}

CComboBox& ProgramTest::Selector(CTailDlg& dialog) { return dialog.GetDlgItem<CComboBox>(IDC_FILE_COMBO); }

CWnd& ProgramTest::View(CTailDlg& dialog) { return dialog.GetDlgItem(IDC_TEXT); }

std::vector<std::string> ProgramTest::Items(CTailDlg& dialog) {
  std::vector<std::string> items;
  CComboBox& selector = Selector(dialog);
  char text[4096];
  // An item whose text cannot be fetched is left out, so the result can be shorter than
  // GetCount().
  for (int i = 0; i < selector.GetCount(); ++i)
    if (selector.GetLBText(i, text, sizeof text) >= 0) items.emplace_back(text);
  return items;
}
