#include "file_list_dlg.h"

#include <string>
#include <vector>

#include "resource.h"
#include "shared_state.h"
#include "watch_list_store.h"

namespace {

// The settings file keeps a path only as one line, and the program's path buffers hold 1023
// bytes: a name beyond either is refused, never cut or changed into another path.
bool CanStore(const std::string& path) {
  return path.size() < kPathBufferBytes && path.find('\n') == std::string::npos;
}

}  // namespace

MessageMap<CFileListDlg> CFileListDlg::Messages() {
  static constexpr MessageEntry<CFileListDlg> kMap[] = {
      {WM_COMMAND, BN_CLICKED, IDC_DELETE, &CFileListDlg::OnDelete},
  };
  return kMap;
}

CFileListDlg::CFileListDlg() : MessageMapped(IDD_FILE_LIST) {}

CListBox& CFileListDlg::List() { return GetDlgItem<CListBox>(IDC_FILE_LIST); }

BOOL CFileListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList();
  return TRUE;
}

void CFileListDlg::FillList() {
  for (const std::string& path : LoadWatchList()) List().AddString(path.c_str());
}

void CFileListDlg::OnOK() {
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  if (!CanStore(path)) {
    MessageBox("このファイル名は登録できません。", nullptr, MB_OK);
    return;
  }
  if (List().FindStringExact(-1, path.c_str()) != LB_ERR) {
    MessageBox("既にファイルリストに存在します。", nullptr, MB_OK);
    return;
  }
  List().AddString(path.c_str());
  SaveList();
}

void CFileListDlg::OnDelete() {
  const int item = List().GetCurSel();
  if (item == LB_ERR) {
    MessageBox("監視対象から削除するファイルを選択してください。", nullptr, MB_OK);
    return;
  }
  List().DeleteString(item);
  SaveList();
}

void CFileListDlg::SaveList() {
  std::vector<std::string> paths;
  char path[kPathBufferBytes];
  for (int i = 0; i < List().GetCount(); ++i)
    if (List().GetText(i, path, sizeof path) != LB_ERR) paths.emplace_back(path);
  if (SaveWatchList(paths)) return;
  // A change that was not stored is not shown: the list shows what the file holds.
  for (int i = List().GetCount() - 1; i >= 0; --i) List().DeleteString(i);
  FillList();
}
