#include "app/tail_app.h"

#include "ui/resource.h"
#include "ui/tail_dlg.h"
#include "ui/templates.h"

CTailApp theApp;

const MessageEntry<CTailApp> CTailApp::kMessageMap[] = {
    {WM_COMMAND, BN_CLICKED, ID_HELP, &CWinApp::OnHelp},
};

CTailApp::CTailApp() { AfxSetResourceTable(&kResourceTable); }

BOOL CTailApp::OnCmdMsg(UINT id, UINT code) {
  LRESULT result = 0;
  return DispatchMessageMap<CTailApp>(kMessageMap, *this, WM_COMMAND, MAKEWPARAM(id, code), 0, &result);
}

BOOL CTailApp::InitInstance() {
  if (!AfxSocketInit()) {
    AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
    return FALSE;
  }
  AfxEnableControlContainer();
  Enable3dControlsStatic();

  CTailDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();  // ending with OK or Cancel leads to the same end
  return FALSE;
}
