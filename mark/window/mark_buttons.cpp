// The main window's two mark buttons: a blank line or a time line appended to the current file.
#include <ctime>
#include <string>

#include "mark_writer.h"
#include "shared_state.h"
#include "tail_dlg.h"

void CTailDlg::WriteMark(int withTime) {
  const MarkOutcome outcome = AppendMark(g_curFile, withTime != 0, std::time(nullptr));
  const std::string message = MarkFailureMessage(outcome);
  if (!message.empty()) MessageBox(message.c_str(), "Lorvane", MB_OK | MB_ICONEXCLAMATION);
}

void CTailDlg::OnNewline() { WriteMark(0); }

void CTailDlg::OnTimestamp() { WriteMark(1); }
