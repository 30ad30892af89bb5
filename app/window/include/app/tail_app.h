// CTailApp: the application object. It runs the main window as the program's only loop.
#pragma once

#include "platform/afx.h"

class CTailApp : public CWinApp {
 public:
  CTailApp();
  BOOL InitInstance() override;
  BOOL OnCmdMsg(UINT id, UINT code) override;

 private:
  static const MessageEntry<CTailApp> kMessageMap[];
};

extern CTailApp theApp;
