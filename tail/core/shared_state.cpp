/*
 * Defines the shared state; SetCurFile changes only the path and leaves the snapshot's record to
 * ResetSnapshotState.
 */
#include "shared_state.h"

#include <cstring>

char g_curFile[kPathBufferBytes] = "";
char* g_textBuf = nullptr;
FileTime g_lastMtime = kNoSnapshotTime;
std::int64_t g_lastSize = 0;
FileId g_lastFileId;
EncodingChoice g_fileEncoding;

void ResetSnapshotState() {
  g_lastMtime = kNoSnapshotTime;
  g_lastSize = 0;
  g_lastFileId = {};
  g_fileEncoding = {};
}

bool SetCurFile(const char* path) {
  const std::size_t length = std::strlen(path);
  // At 1024 bytes the terminator would have no room, so equality is refused too.
  if (length >= sizeof g_curFile) return false;
  std::memcpy(g_curFile, path, length + 1);
  return true;
}
