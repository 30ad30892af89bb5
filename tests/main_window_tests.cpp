// The main window: its template, start-up state, keys, command line, system menu and painting.
#include <QApplication>
#include <QPushButton>

#include "tests/support/program_test.h"
#include "ui/resource.h"

namespace {

class MainWindow : public ProgramTest {};

TEST_F(MainWindow, EscapeEndsWithCancel) {
  CTailDlg dialog;
  const int result = RunMainWindow(dialog, [&] {
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ");
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MainWindow, EnterAtStartPressesTheDefaultButton) {
  CTailDlg dialog;
  const int result = RunMainWindow(dialog, [&] {
    QWidget* done = AfxWidgetOf(dialog.GetDlgItem(IDOK));
    EXPECT_EQ(QApplication::focusWidget(), done);
    PressKey(done, Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
}

}  // namespace
