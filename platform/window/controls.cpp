/*
 * Turns calls on combo boxes, list boxes and edit fields into control messages and narrows the
 * answers to int. No control state is kept here: items, selection and text belong to whatever
 * answers the message. Pointers travel as integers in wParam or lParam, so they must stay valid
 * until SendMessage returns.
 */
#include "platform/controls.h"

namespace {
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }
// A negative index survives the trip: -1 becomes all one bits, and the combo binding's cast back
// to int gives -1 again.
WPARAM Index(int index) { return static_cast<WPARAM>(index); }
}  // namespace

int CComboBox::AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(text))); }

int CComboBox::FindStringExact(int startAfter, const char* text) {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, Index(startAfter), Text(text)));
}

int CComboBox::GetCurSel() { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

// An index outside the list clears the selection and the edit text, and the answer is CB_ERR even
// when clearing was the aim.
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, Index(index))); }

int CComboBox::GetLBText(int index, char* buffer, std::size_t size) {
  // The index takes wParam, so buffer and size share lParam through this struct; it lives on the
  // stack, and its address must not be kept.
  TextBuffer target{buffer, size};
  return static_cast<int>(SendMessage(CB_GETLBTEXT, Index(index), reinterpret_cast<LPARAM>(&target)));
}

void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::GetCount() { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CListBox::AddString(const char* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(text))); }

int CListBox::FindStringExact(int startAfter, const char* text) {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, Index(startAfter), Text(text)));
}

int CListBox::GetCurSel() { return static_cast<int>(SendMessage(LB_GETCURSEL)); }

int CListBox::SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, Index(index))); }

int CListBox::GetText(int index, char* buffer, std::size_t size) {
  TextBuffer target{buffer, size};
  return static_cast<int>(SendMessage(LB_GETTEXT, Index(index), reinterpret_cast<LPARAM>(&target)));
}

int CListBox::DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, Index(index))); }

int CListBox::GetCount() { return static_cast<int>(SendMessage(LB_GETCOUNT)); }

void CEdit::SetSel(int start, int end) { SendMessage(EM_SETSEL, Index(start), end); }

void CEdit::GetSel(int* start, int* end) {
  // The positions come back through the two pointers; the message's own result is dropped.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

void CEdit::ScrollCaret() { SendMessage(EM_SCROLLCARET); }

int CEdit::GetLineCount() { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

int CEdit::LineIndex(int line) { return static_cast<int>(SendMessage(EM_LINEINDEX, Index(line))); }
