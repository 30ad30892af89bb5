// The watch list editor's template, in dialog units.
#include "file_list_template.h"

#include "resource.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Tab goes from 登録 to 閉じる, the list and then 削除, not left to right. Enter presses 登録, the default
// button, and Esc acts as 閉じる through IDCANCEL. LBS_SORT orders the rows, so a row index need not
// match the stored entry number.
const DialogItemTemplate kFileListItems[] = {
    {IDOK, ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 7, 152, 50, 14, "登録"},
    {IDCANCEL, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 148, 152, 50, 14, "閉じる"},
    {IDC_FILE_LIST, ControlClass::ListBox,
     kChild | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
     0, 7, 21, 191, 123, ""},
    {IDC_DELETE, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 152, 50, 14, "削除"},
    {IDC_STATIC, ControlClass::Static, kChild | SS_LEFT | WS_GROUP, 0, 7, 7, 100, 10, "監視するファイル一覧"},
};

}  // namespace

// The size leaves a margin of 7 units: the list ends at x 198 of 205.
const DialogTemplate kFileListTemplate = {
    IDD_FILE_LIST,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    0,
    205,
    173,
    "監視ファイル登録/削除",
    {"ＭＳ Ｐゴシック", 9, 400, false, FontPitch::Variable},
    kFileListItems,
};
