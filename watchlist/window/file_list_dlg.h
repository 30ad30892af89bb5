// CFileListDlg: the watch list editor. Every add and removal is saved at once.
#pragma once

#include "platform/afx.h"

class CFileListDlg : public MessageMapped<CFileListDlg, CDialog> {
 public:
  CFileListDlg();

  static MessageMap<CFileListDlg> Messages();

  BOOL OnInitDialog() override;
  void OnOK() override;  // "登録": adds a file; the editor stays open
  void OnDelete();       // "削除": removes the selected file

 private:
  CListBox& List();
  void FillList();
  void SaveList();  // refills the list from the file when the save is refused
};
