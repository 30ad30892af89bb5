// CAboutDlg: the About box, opened from the main window's system menu.
#pragma once

#include "platform/afx.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

 protected:
  void DoDataExchange() override {}
};
