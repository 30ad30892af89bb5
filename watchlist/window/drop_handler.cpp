// Files dropped onto the main window join the selector and the stored list; the last one
// becomes the current file, shown at the next tick.
#include <cstring>
#include <string>
#include <vector>

#include "resource.h"
#include "shared_state.h"
#include "tail_dlg.h"
#include "watch_list_store.h"

void CTailDlg::OnDropFiles(HDROP drop) {
  CComboBox& selector = GetDlgItem<CComboBox>(IDC_FILE_COMBO);
  const UINT count = DragQueryFile(drop, kDragQueryCount, nullptr, 0);
  char name[2048];
  char last[kPathBufferBytes];
  bool anyName = false;
  std::vector<std::string> added;
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFile(drop, i, name, sizeof name);
    name[length] = '\0';
    // A name too long for the program's path buffers is left out as if it had not been
    // dropped: cutting it would name a different file.
    if (length >= kPathBufferBytes) continue;
    std::memcpy(last, name, length + 1);
    anyName = true;
    if (selector.FindStringExact(-1, name) == CB_ERR) {
      selector.AddString(name);
      added.emplace_back(name, length);
    }
  }
  DragFinish(drop);
  // The whole drop in one write, numbered after the stored list as the file holds it under the
  // lock, not after the selector, which can list more (a command-line file is listed but not
  // stored) or less (another instance stored more meanwhile): numbering from the selector would
  // put the entries behind the end marker or over another's.
  if (!added.empty()) AppendWatchList(added);
  // A drop of nothing usable changes nothing.
  if (!anyName) return;

  const int item = selector.FindStringExact(-1, last);
  if (item != CB_ERR) selector.SetCurSel(item);
  ResetSnapshotState();
  SetCurFile(last);
}
