// The main window's and the About box's templates, in dialog units.
#include "templates.h"

#include "resource.h"

namespace {

// Shared by the items below: a control needs WS_CHILD to live inside the dialog and WS_VISIBLE to
// appear without a separate show call.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// No static text labels the selector and the text view: what a screen reader calls them.
constexpr char kSelectorName[] = "監視するファイル";
constexpr char kTextViewName[] = "ファイルの末尾";

// The order of the items is the tab order, whatever their coordinates. The group box comes last
// and only frames the two buttons before it: it spans x 435 to 500, they span 442 to 494. The
// selector's height of 130 includes its dropped list, so it does not push the text view down from
// y 27. CBS_SORT means an index in the selector is not an entry number. ES_WANTRETURN keeps Enter
// in the text view from pressing the default button.
const DialogItemTemplate kMainDialogItems[] = {
    {IDOK, ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 510, 7, 42, 14, "おわり"},
    {IDC_FILE_COMBO, ControlClass::ComboBox, kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 27, 7, 358,
     130, "", 0, kSelectorName},
    {IDC_TEXT, ControlClass::Edit,
     kChild | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
         WS_HSCROLL | WS_TABSTOP,
     WS_EX_LEFTSCROLLBAR, 4, 27, 548, 181, "", 0, kTextViewName},
    {IDC_MORE, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 388, 7, 41, 14, "もっと"},
    {IDC_NEWLINE, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 442, 10, 26, 14, "改行"},
    {IDC_TIMESTAMP, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 468, 10, 26, 14, "時刻"},
    {IDC_STATIC, ControlClass::Button, kChild | BS_GROUPBOX, 0, 435, 0, 65, 27, "マーク行追加"},
};

// The icon item has no text and names its icon by resource id in the last field. The version line
// ends at x 172, just short of the OK button at 179.
const DialogItemTemplate kAboutBoxItems[] = {
    {IDC_STATIC, ControlClass::Static, kChild | SS_ICON, 0, 15, 15, 20, 21, "", IDR_MAINFRAME},
    {IDC_STATIC, ControlClass::Static, kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, 53, 14, 119, 8,
     "Lorvane Version 1.06"},
    {IDC_STATIC, ControlClass::Static, kChild | SS_LEFT | WS_GROUP, 0, 53, 29, 132, 8, "Copyright (C) 2026 Lorvane"},
    {IDOK, ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 179, 7, 32, 14, "OK"},
    {IDC_STATIC, ControlClass::Static, kChild | SS_LEFT | WS_GROUP, 0, 53, 39, 147, 8, "https://lorvane.example/"},
};

}  // namespace

// Dialog units scale with the font, so changing it resizes the window and every item. There is no
// sizing border, so the items keep their places.
const DialogTemplate kMainDialogTemplate = {
    IDD_MAIN_DIALOG,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    WS_EX_APPWINDOW,
    0,
    0,
    555,
    211,
    "Lorvane  by ぬれほ",
    {"ＭＳ ゴシック", 9, 400, false, FontPitch::Fixed},
    kMainDialogItems,
};

const DialogTemplate kAboutBoxTemplate = {
    IDD_ABOUTBOX,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    0,
    218,
    59,
    "Lorvaneについて",
    {"ＭＳ Ｐゴシック", 9, 400, false, FontPitch::Variable},
    kAboutBoxItems,
};
