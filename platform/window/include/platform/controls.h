// Typed wrappers over the framework's controls. Each method sends the control message it names,
// so a program may call either.
#pragma once

#include <cstddef>

#include "platform/wnd.h"

class CButton : public CWnd {};
class CStatic : public CWnd {};

class CComboBox : public CWnd {
 public:
  int AddString(const char* text);                        // CB_ADDSTRING
  int FindStringExact(int startAfter, const char* text);  // CB_FINDSTRINGEXACT: the same bytes
  int GetCurSel();                                        // CB_GETCURSEL, CB_ERR when none
  int SetCurSel(int index);                               // CB_SETCURSEL, raises no notification
  // CB_GETLBTEXT: copies item `index` with its terminator and returns its length; CB_ERR (buffer
  // left empty) when the index is invalid or the item does not fit `size`.
  int GetLBText(int index, char* buffer, std::size_t size);
  void ResetContent();  // CB_RESETCONTENT: items and edit field
  int GetCount();       // CB_GETCOUNT
};

class CListBox : public CWnd {
 public:
  int AddString(const char* text);                        // LB_ADDSTRING
  int FindStringExact(int startAfter, const char* text);  // LB_FINDSTRINGEXACT: the same bytes
  int GetCurSel();                                        // LB_GETCURSEL, LB_ERR when none
  int SetCurSel(int index);
  int GetText(int index, char* buffer, std::size_t size);  // as CComboBox::GetLBText
  int DeleteString(int index);                             // LB_DELETESTRING: the remaining count
  int GetCount();                                          // LB_GETCOUNT
};

class CEdit : public CWnd {
 public:
  void SetSel(int start, int end);  // EM_SETSEL; positions past the end mean the end
  void GetSel(int* start, int* end);
  void ScrollCaret();            // EM_SCROLLCARET
  int GetLineCount();            // EM_GETLINECOUNT
  int LineIndex(int line = -1);  // EM_LINEINDEX
};
