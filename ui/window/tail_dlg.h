// CTailDlg: the main window. Its handlers live beside the work they do: the tail view in tail/,
// the watch list editor and drops in watchlist/, the mark lines in mark/.
#pragma once

#include <string>

#include "platform/afx.h"

class CTailDlg : public MessageMapped<CTailDlg, CDialog> {
 public:
  explicit CTailDlg(CWnd* parent = nullptr);

  static MessageMap<CTailDlg> Messages();

  BOOL OnInitDialog() override;

  // Command-line token n (from 1) of line into out (1024 bytes): see GetCommandLineToken.
  const char* GetArg(const char* line, char* out, int n);

  // The shell of the window.
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  HICON OnQueryDragIcon();

  // The tail view.
  bool ReadTail(const char* path, char* buffer);
  void ShowSnapshot();
  void DrawLamp(COLORREF color);
  void TellLampState();
  void OnTimer(UINT id);
  void OnSelchangeFile();
  void OnFileChange();

  // The watch list.
  void OnMore();
  void OnDropFiles(HDROP drop);

  // Mark lines.
  void WriteMark(int withTime);
  void OnNewline();
  void OnTimestamp();

 protected:
  void DoDataExchange() override {}

 private:
  // The change test and read of a tick, for the file now current.
  void Refresh();
  // Change notifications for the current file, asked for anew.
  void FollowCurFile();

  CBrush* m_pLampBrush = nullptr;  // frames the lamp; made once, lives as long as the process
  HICON m_hIcon;
  bool m_lampLit = false;       // red from a read's start until the lamp timer
  HCHANGE m_hChange = nullptr;  // nullptr: none to be had, the timer alone follows the file
  std::string m_followedFile;   // the file m_hChange watches
  ULONGLONG m_lastReadAt = 0;   // GetTickCount64 at the last read; 0: none yet
};
