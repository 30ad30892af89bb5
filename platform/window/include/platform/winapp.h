// CWinApp: the one application object, its start-up and its profile (settings file).
#pragma once

#include <memory>
#include <string>

#include "platform/message_map.h"
#include "platform/wnd.h"

class ProfileFile;

class CWinApp {
 public:
  // The application is named after the executable's file name without extension.
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Runs once at start; returning FALSE ends the program without a message loop.
  virtual BOOL InitInstance();
  // The line (UTF-8, "" for none) printed when the toolkit cannot start for want of a display to
  // show windows on; the process then exits with status 1. The user's locale is set by then.
  virtual std::string NoDisplayMessage() const { return {}; }

  // Profile functions over the INI settings file named after the application.
  // The stored text (at most 4095 bytes), or defaultValue when the key is absent.
  std::string GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
  // Adds or replaces the key; FALSE when the file could not be written.
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  // The settings file itself, for callers that work on it beyond single keys.
  ProfileFile& Profile();
  std::string SettingsFilePath() const;

  HICON LoadIcon(UINT id) const;
  BOOL Enable3dControlsStatic() { return TRUE; }  // this toolkit always draws in three dimensions

  // Commands that no window handled (ID_HELP) reach the application's own table; true when an
  // entry of it handled the command. The application has none of its own.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void OnHelp() {}  // no help file is installed with programs on this platform

  CWnd* m_pMainWnd = nullptr;

 private:
  std::unique_ptr<ProfileFile> m_profile;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();

// An OK box with the exclamation icon, captioned with the application name, owned by the
// active window of the program.
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Network start-up: TRUE when the socket layer can be used.
BOOL AfxSocketInit();
void AfxEnableControlContainer();

// The process's command line as one string: the arguments joined by blanks, those holding a
// blank or empty in double quotes.
const char* GetCommandLineA();

// Sets up the toolkit, names the application and records the command line; then, in
// AfxWinMain, runs the application object. With no display to show windows on, the process ends
// here: the application's NoDisplayMessage on the standard error, exit status 1.
void AfxWinInit(int& argc, char** argv);
int AfxWinMain(int argc, char** argv);
