/*
 * Runs a modal dialog from its template and supplies the default handling of its messages. DoModal
 * builds the host, sends WM_INITDIALOG before the window is presented, then shows it and runs its
 * event loop. OnOK and OnCancel finish through EndDialog, which stores the result DoModal returns.
 */
#include "platform/dialog.h"

#include <memory>

#include "dialog_host.h"
#include "modal.h"
#include "platform/winapp.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
  const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(static_cast<int>(m_templateId));
  if (!dialogTemplate) return -1;
  CWnd* owner = SafeOwner(m_parent, this);
  // Set before WM_INITDIALOG, whose handler may already call EndDialog; -1 remains if nothing
  // does.
  m_result = -1;
  auto host = std::make_unique<DialogHost>(*this, *dialogTemplate, OwnerWidget(owner));
  const BOOL focusFirstTabStop = SendMessage(WM_INITDIALOG) != 0;
  {
    ModalScope scope(this, owner);
    if (!host->Ending()) {
      host->Present(focusFirstTabStop);
      // Ending is asked again because showing the window can dispatch messages that end the
      // dialog, and exec would start a fresh loop regardless.
      if (!host->Ending()) host->exec();
    }
  }
  host.reset();  // the window, its controls and its timers end here
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  // With no host alive, only the result is stored.
  if (auto* host = dynamic_cast<DialogHost*>(WindowBinding::Of(this))) host->End(result);
}

BOOL CDialog::OnInitDialog() {
  DoDataExchange();
  return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnOK();
        return 0;
      }
      if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return 0;
      }
      // Other commands, such as ID_HELP from F1, go on to the application; its result is not
      // passed back.
      if (CWinApp* app = AfxGetApp()) {
        LRESULT result = 0;
        app->OnWndMsg(message, wParam, lParam, &result);
      }
      return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
