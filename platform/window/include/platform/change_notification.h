// Change notifications for one file, in the shape of the system's change-notification calls,
// delivered as a message to a window through its message table. On Linux they come from inotify
// over the file and its folder. Paths are bytes, never decoded.
#pragma once

#include "platform/afx_types.h"

class CWnd;
struct ChangeNotification;
using HCHANGE = ChangeNotification*;

// What to be told of (FindFirstChangeNotification's filter).
enum : DWORD {
  FILE_NOTIFY_CHANGE_FILE_NAME = 0x01,   // the file moved or deleted; one of its name made or moved in
  FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x04,  // its attributes, link count or times set
  FILE_NOTIFY_CHANGE_SIZE = 0x08,
  FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10,
};

// Watches the file at path: the next change that the filter names sends `message` to wnd, once.
// Changes after it are gathered, and the next of them is sent only once
// FindNextChangeNotification asks for it, so a writer that never stops costs one message for
// each call. A file or folder on the way that does not exist yet is waited for. Returns nullptr
// when no notification can come (the system refuses a watch, its limits used up, say): polling
// is then all there is. On file systems that report no changes (network and user-space ones,
// /proc) the watch is made and simply sends nothing. The watch ends with the window, or with
// FindCloseChangeNotification.
HCHANGE FindFirstChangeNotification(CWnd* wnd, UINT message, const char* path, DWORD filter);
// Asks for the next message; false for nullptr or a watch that ended.
BOOL FindNextChangeNotification(HCHANGE change);
BOOL FindCloseChangeNotification(HCHANGE change);
