// Files dropped onto the main window join the selector and the stored list; the last one
// becomes the current file, shown at the next tick.
#include <string>

#include "tail/shared_state.h"
#include "ui/resource.h"
#include "ui/tail_dlg.h"
#include "watchlist/watch_list_store.h"

void CTailDlg::OnDropFiles(HDROP drop) {
  auto* selector = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_COMBO));
  // New entries go after the stored list, which the selector may not match (a command-line file
  // is listed but not stored): numbering from the selector could put them behind the end marker.
  int next = static_cast<int>(LoadWatchList().size());
  const UINT count = DragQueryFile(drop, kDragQueryCount, nullptr, 0);
  char name[2048];
  std::string last;
  bool lastFits = false;
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFile(drop, i, name, sizeof name);
    name[length] = '\0';
    last = name;
    // A name too long for the program's path buffers is left out, never cut into another path.
    lastFits = length < kPathBufferBytes;
    if (!lastFits) continue;
    if (selector->FindStringExact(-1, name) == CB_ERR) {
      selector->AddString(name);
      AppendWatchList(next++, name);
    }
  }
  DragFinish(drop);
  if (count == 0 || !lastFits) return;

  const int item = selector->FindStringExact(-1, last.c_str());
  if (item != CB_ERR) selector->SetCurSel(item);
  ResetSnapshotState();
  SetCurFile(last.c_str());
}
