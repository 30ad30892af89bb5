// CTailApp: the application object. It runs the main window as the program's only loop.
#pragma once

#include <string>

#include "platform/afx.h"

class CTailApp : public MessageMapped<CTailApp, CWinApp> {
 public:
  CTailApp();
  BOOL InitInstance() override;
  std::string NoDisplayMessage() const override;

  static MessageMap<CTailApp> Messages();
};

extern CTailApp theApp;
