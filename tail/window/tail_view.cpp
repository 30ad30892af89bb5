// The main window's tail view: the change test and read, the view and title update, the lamp,
// and the two handlers that run them.
#include <algorithm>
#include <string_view>

#include "lamp.h"
#include "resource.h"
#include "shared_state.h"
#include "tail_dlg.h"
#include "tail_reader.h"
#include "title.h"
#include "watch_list_store.h"

bool CTailDlg::ReadTail(const char* path, char* buffer) {
  const FileStatus status = QueryFileStatus(path);
  if (!SnapshotIsStale(status, g_lastMtime, g_lastSize, g_lastFileId)) return false;
  // The lamp turns red with the repaint asked for here, which puts it on the screen together with
  // what the read shows; drawn at once, it would hold the read up for a round trip to the display.
  m_lampLit = true;
  InvalidateRect(&kLampRect, FALSE);
  TellLampState();
  // The encoding chosen holds for one file: another one behind the path, or this one cut
  // short, has its encoding chosen anew.
  if (!(status.id == g_lastFileId) || status.size < g_lastSize) g_fileEncoding = {};
  ReadTailSnapshot(path, g_fileEncoding, buffer, kTextBufferBytes);
  m_lastReadAt = GetTickCount64();
  g_lastMtime = status.mtime;
  g_lastSize = status.size;
  g_lastFileId = status.id;
  // It stays red for a while, with the window answering meanwhile; its timer turns it green.
  // Reads that follow closer than that keep it red.
  SetTimer(kLampTimer, kLampPauseMs);
  return true;
}

void CTailDlg::ShowSnapshot() {
  CEdit& view = GetDlgItem<CEdit>(IDC_TEXT);
  view.SetWindowText(g_textBuf);
  BOOL screenReader = FALSE;
  SystemParametersInfo(SPI_GETSCREENREADER, 0, &screenReader, 0);
  if (screenReader) {
    // A screen reader reads the line the caret comes to: the newest one, the last before the
    // final line break. The view still shows the end.
    const int lines = view.GetLineCount();
    const bool endsWithBreak = std::string_view(g_textBuf).ends_with('\n');
    const int newest = view.LineIndex(std::max(0, lines - (endsWithBreak ? 2 : 1)));
    view.SetSel(newest, newest);
    view.SendMessage(WM_VSCROLL, SB_BOTTOM);
  } else {
    // Past the end of any snapshot the buffer can hold, so the caret lands at the end with
    // nothing selected.
    view.SetSel(static_cast<int>(kTextBufferBytes), static_cast<int>(kTextBufferBytes));
    view.ScrollCaret();
  }
  char title[1024];
  FormatTitle(title, sizeof title, kTitlePrefix, g_lastSize, g_curFile);
  SetWindowText(title);
}

// A screen reader hears of the lamp as soon as it changes, not only once it is painted.
void CTailDlg::TellLampState() {
  SetAccessibleStatus(&kLampRect, m_lampLit ? kLampReadingName : kLampIdleName, m_lampLit);
}

void CTailDlg::DrawLamp(COLORREF color) {
  TellLampState();
  CDC* dc = GetDC();
  if (!dc) return;
  dc->FillSolidRect(&kLampRect, color);
  dc->FrameRect(&kLampRect, m_pLampBrush);
  ReleaseDC(dc);
}

void CTailDlg::OnTimer(UINT id) {
  if (id == kLampTimer) {
    KillTimer(kLampTimer);
    m_lampLit = false;
    DrawLamp(kLampIdle);
  } else {
    Refresh();
  }
  Default();
}

void CTailDlg::OnSelchangeFile() {
  CComboBox& selector = GetDlgItem<CComboBox>(IDC_FILE_COMBO);
  const int item = selector.GetCurSel();
  char path[kPathBufferBytes];
  // An item too long for the buffer is refused like no selection, never cut.
  if (item != CB_ERR && selector.GetLBText(item, path, sizeof path) != CB_ERR) {
    SaveCurFile(path);
    SetCurFile(path);
  }
  ResetSnapshotState();
  Refresh();
}
