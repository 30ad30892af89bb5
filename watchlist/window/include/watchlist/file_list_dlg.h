// CFileListDlg: the watch list editor. Every add and removal is saved at once.
#pragma once

#include "platform/afx.h"

class CFileListDlg : public CDialog {
 public:
  CFileListDlg();

  BOOL OnInitDialog() override;
  void OnOK() override;  // "登録": adds a file; the editor stays open
  void OnDelete();       // "削除": removes the selected file

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static const MessageEntry<CFileListDlg> kMessageMap[];

  CListBox& List();
  void SaveList();
};
