// Identifiers of the program's resources and controls.
#pragma once

#include "platform/afx_types.h"

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_MAIN_DIALOG = 102;
constexpr int IDP_SOCKETS_INIT_FAILED = 103;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_FILE_LIST = 129;

constexpr int IDC_FILE_COMBO = 1000;
constexpr int IDC_TEXT = 1001;
constexpr int IDC_MORE = 1002;
constexpr int IDC_FILE_LIST = 1003;
constexpr int IDC_DELETE = 1004;
constexpr int IDC_NEWLINE = 1006;
constexpr int IDC_TIMESTAMP = 1007;
constexpr int IDC_STATIC = -1;

constexpr UINT IDM_ABOUTBOX = 0x0010;
// The main window's change notification for the current file.
constexpr UINT WM_FILECHANGE = WM_APP;
