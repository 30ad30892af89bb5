// CDialog: a window built from a dialog template and run modally.
#pragma once

#include "platform/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Builds the window from the template, runs it until EndDialog and destroys it again.
  // Returns the id it ended with (IDOK, IDCANCEL, ...) or -1 when it could not be created.
  int DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();      // the IDOK command: ends the dialog with IDOK
  virtual void OnCancel();  // the IDCANCEL command (also Esc and the close box): ends with IDCANCEL

 protected:
  virtual void DoDataExchange() {}
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class DialogHost;
  UINT m_templateId;
  CWnd* m_parent;
  int m_result = -1;
};
