/*
 * Runs the main window as a modal dialog inside InitInstance, which then returns FALSE since no
 * message loop is to follow.
 */
#include "tail_app.h"

#include <clocale>

#include "no_display_text.h"
#include "resource.h"
#include "tail_dlg.h"
#include "templates.h"

CTailApp theApp;

MessageMap<CTailApp> CTailApp::Messages() {
  static constexpr MessageEntry<CTailApp> kMap[] = {
      {WM_COMMAND, BN_CLICKED, ID_HELP, &CWinApp::OnHelp},
  };
  return kMap;
}

// Runs before main, as theApp is a global, so the table is set before InitInstance.
CTailApp::CTailApp() { AfxSetResourceTable(&kResourceTable); }

BOOL CTailApp::InitInstance() {
  if (!AfxSocketInit()) {
    AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
    return FALSE;
  }
  AfxEnableControlContainer();
  Enable3dControlsStatic();

  CTailDlg dlg;
  // Points at a local, so it is good only until InitInstance returns.
  m_pMainWnd = &dlg;
  dlg.DoModal();  // ending with OK or Cancel leads to the same end
  return FALSE;
}

std::string CTailApp::NoDisplayMessage() const {
  return NoDisplayText(AfxGetAppName(), std::setlocale(LC_MESSAGES, nullptr));
}
