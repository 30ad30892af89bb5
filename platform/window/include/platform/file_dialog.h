// CFileDialog: the common dialog that asks for one file to open.
#pragma once

#include <string>

#include "platform/afx_types.h"

class CWnd;

enum : DWORD { OFN_FILEMUSTEXIST = 0x1000 };

class CFileDialog {
 public:
  // filter: pairs of display text and pattern, each ended by '|', the list by a further '|'
  // ("Text files|*.txt|All|*.*||"). An empty pattern lists every file. fileName may be a pattern
  // such as "*.*", which then chooses what is listed first.
  CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
              DWORD flags = 0, const char* filter = nullptr, CWnd* parent = nullptr);

  // IDOK when a file was chosen, IDCANCEL otherwise. Without OFN_FILEMUSTEXIST the name of a file
  // that does not exist is accepted.
  int DoModal();
  std::string GetPathName() const { return m_pathName; }

 private:
  std::string m_defaultExtension;
  std::string m_fileName;
  DWORD m_flags;
  std::string m_filter;
  CWnd* m_parent;
  std::string m_pathName;
};
