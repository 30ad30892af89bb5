// Following the current file at once: its change notifications run the tick's change test and
// read, spaced while writes keep coming. Where none come, the timer alone follows the file.
#include "resource.h"
#include "shared_state.h"
#include "tail_dlg.h"

namespace {

// A notification reads at once only this long after the last read, the timer's period; sooner,
// the next tick reads it, so a writer that never stops is read with the ticks, as when polling.
constexpr ULONGLONG kReadSpacingMs = 500;

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

void CTailDlg::Refresh() {
  FollowCurFile();
  if (ReadTail(g_curFile, g_textBuf)) ShowSnapshot();
}

void CTailDlg::FollowCurFile() {
  if (m_followedFile == g_curFile) {
    FindNextChangeNotification(m_hChange);
    return;
  }
  FindCloseChangeNotification(m_hChange);
  m_followedFile = g_curFile;
  m_hChange = FindFirstChangeNotification(this, WM_FILECHANGE, g_curFile, kChanges);
}

// A change after a quiet spell is read at once. One that comes sooner after the last read is
// left to the next tick, which reads it and only then asks for the next notification.
void CTailDlg::OnFileChange() {
  if (m_lastReadAt != 0 && GetTickCount64() - m_lastReadAt < kReadSpacingMs) return;
  Refresh();
}
