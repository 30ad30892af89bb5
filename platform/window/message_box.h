// The message box behind CWnd::MessageBox and AfxMessageBox.
#pragma once

#include "platform/afx_types.h"

class CWnd;

// Shows text in a modal box owned by owner (or by no window); caption nullptr means the
// application name. Returns the id of the button that ended it.
int RunMessageBox(CWnd* owner, const char* text, const char* caption, UINT type);
