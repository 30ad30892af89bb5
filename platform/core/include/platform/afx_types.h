// Basic types and constants of the application framework: window messages, control messages,
// styles, command ids and message-box types. The values are the framework's own; programs use the
// names only.
#pragma once

#include <cstdint>

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using ULONGLONG = std::uint64_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return c >> 8 & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return c >> 16 & 0xFF; }

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
};

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) { return (low & 0xFFFF) | (high & 0xFFFF) << 16; }
constexpr unsigned LOWORD(WPARAM value) { return value & 0xFFFF; }
constexpr unsigned HIWORD(WPARAM value) { return value >> 16 & 0xFFFF; }

// Dialog results and standard command ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int ID_HELP = 0xE146;

// Window messages.
enum : UINT {
  WM_INITDIALOG = 0x0100,
  WM_COMMAND,
  WM_SYSCOMMAND,
  WM_TIMER,
  WM_PAINT,
  WM_ICONERASEBKGND,
  WM_QUERYDRAGICON,
  WM_SETICON,
  WM_DROPFILES,
};
// The first message a program may give a meaning of its own.
constexpr UINT WM_APP = 0x8000;

// Notification codes carried in the high word of WM_COMMAND's wParam.
enum : UINT {
  BN_CLICKED = 0,
  CBN_SELCHANGE = 1,
};

// Combo box messages.
enum : UINT {
  CB_ADDSTRING = 0x0200,  // lParam: text; sorted insertion (ASCII case folded) with CBS_SORT
  CB_FINDSTRINGEXACT,     // wParam: index to start after (-1: from the top); lParam: text
  CB_GETCURSEL,
  CB_SETCURSEL,  // wParam: index (-1: none)
  CB_GETLBTEXT,  // wParam: index; lParam: TextBuffer*
  CB_RESETCONTENT,
  CB_GETCOUNT,
};
constexpr LRESULT CB_ERR = -1;

// List box messages.
enum : UINT {
  LB_ADDSTRING = 0x0300,
  LB_FINDSTRINGEXACT,
  LB_GETCURSEL,
  LB_SETCURSEL,
  LB_GETTEXT,  // wParam: index; lParam: TextBuffer*
  LB_DELETESTRING,
  LB_GETCOUNT,
};
constexpr LRESULT LB_ERR = -1;

// Edit control messages.
enum : UINT {
  EM_SETSEL = 0x0400,  // wParam: start, lParam: end, in characters; a line break counts two
  EM_GETSEL,           // wParam, lParam: int* receiving start and end
  EM_SCROLLCARET,
  EM_GETLINECOUNT,  // the lines of the text: one more than its line breaks
  EM_LINEINDEX,     // wParam: a line (-1: the caret's); the position where it starts, -1 past the last
};

// Scrolling a control: WM_VSCROLL with one of the SB_ codes in wParam's low word.
constexpr UINT WM_VSCROLL = 0x0480;
enum : UINT { SB_BOTTOM = 7 };

// Where a message carries a text to fill: the caller's buffer and its size in bytes.
struct TextBuffer {
  char* data;
  std::size_t size;
};

// System commands (WM_SYSCOMMAND); the low four bits are no part of the command and are not compared.
enum : UINT {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
};

// Menu item flags.
enum : UINT {
  MF_STRING = 0x0000,
  MF_GRAYED = 0x0001,
  MF_SEPARATOR = 0x0800,
};

// WM_SETICON kinds.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Message box types and results.
enum : UINT {
  MB_OK = 0x00,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONMASK = 0xF0,
};

// System metrics.
enum { SM_CXICON = 11, SM_CYICON = 12 };

// Window styles (high half) and control styles (low half, meaning depends on the control class).
enum : DWORD {
  WS_POPUP = 0x80000000u,
  WS_CHILD = 0x40000000u,
  WS_VISIBLE = 0x10000000u,
  WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u,
  WS_VSCROLL = 0x00200000u,
  WS_HSCROLL = 0x00100000u,
  WS_SYSMENU = 0x00080000u,
  WS_GROUP = 0x00020000u,
  WS_TABSTOP = 0x00010000u,
  WS_MINIMIZEBOX = 0x00008000u,

  DS_SETFONT = 0x0040,
  DS_MODALFRAME = 0x0080,

  BS_PUSHBUTTON = 0x0000,
  BS_DEFPUSHBUTTON = 0x0001,
  BS_GROUPBOX = 0x0007,
  BS_TYPEMASK = 0x000F,

  CBS_DROPDOWN = 0x0002,
  CBS_SORT = 0x0100,

  ES_MULTILINE = 0x0004,
  ES_AUTOVSCROLL = 0x0040,
  ES_AUTOHSCROLL = 0x0080,
  ES_READONLY = 0x0800,
  ES_WANTRETURN = 0x1000,

  LBS_NOTIFY = 0x0001,
  LBS_SORT = 0x0002,
  LBS_NOINTEGRALHEIGHT = 0x0100,
  LBS_DISABLENOSCROLL = 0x1000,

  SS_LEFT = 0x0000,
  SS_ICON = 0x0003,
  SS_TYPEMASK = 0x001F,
  SS_NOPREFIX = 0x0080,
};

// Extended window styles.
enum : DWORD {
  WS_EX_LEFTSCROLLBAR = 0x00004000u,
  WS_EX_APPWINDOW = 0x00040000u,
};
