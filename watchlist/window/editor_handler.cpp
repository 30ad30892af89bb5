// The main window's "もっと" button: the watch list editor, then the selector filled anew.
#include "file_list_dlg.h"
#include "resource.h"
#include "tail_dlg.h"
#include "watch_list_store.h"

void CTailDlg::OnMore() {
  CFileListDlg editor;
  editor.DoModal();
  CComboBox& selector = GetDlgItem<CComboBox>(IDC_FILE_COMBO);
  selector.ResetContent();
  for (const std::string& path : LoadWatchList()) selector.AddString(path.c_str());
  RestoreCurFile(selector);
}
