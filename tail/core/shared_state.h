// State shared by the main window's handlers: the current file, the text buffer and the state
// of the last snapshot. Only the user-interface thread touches it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoding_choice.h"
#include "file_status.h"

constexpr std::size_t kPathBufferBytes = 1024;  // a path of at most 1023 bytes and its terminator

extern char g_curFile[kPathBufferBytes];  // the empty string: no current file
extern char* g_textBuf;                   // kTextBufferBytes, allocated once with the main window
extern FileTime g_lastMtime;              // kNoSnapshotTime: no snapshot stands for the current file
extern std::int64_t g_lastSize;
extern FileId g_lastFileId;
// The encoding the current file is read in, chosen as it is read and kept for that file.
extern EncodingChoice g_fileEncoding;

// Makes the next change test read the current file, whatever it reports, and choose its
// encoding anew.
void ResetSnapshotState();

// Copies path into g_curFile. A path that does not fit is refused (false, g_curFile unchanged),
// never cut into a different path.
bool SetCurFile(const char* path);
