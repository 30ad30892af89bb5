// Whole-file reads and replacements for the settings file: a replacement is written beside the
// file, flushed and renamed over it, so the path always names a whole file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

enum class ReadResult { kRead, kMissing, kFailed };

struct FileContents {
  std::string text;
  struct stat status {};
};

// Reads a regular file of at most maxBytes whole. A missing file (or one whose folder is
// missing) is kMissing; anything else that is not a readable regular file that size is kFailed.
ReadResult ReadRegularFile(const std::string& path, off_t maxBytes, FileContents& contents);

std::string FolderOf(const std::string& path);

// Creates the folder when it is missing, private to the user as the XDG rules ask; true when it is
// a folder then. A missing parent is not made: a home folder that is gone is not built anew.
bool MakeFolder(const std::string& folder);

// The path of the file that path names once its symbolic links are followed, a relative link
// read against the folder the link lies in; path itself when it is no link or names nothing yet.
// The last link of a chain may dangle: its target is the file a write creates. Nothing for a
// loop or a chain too long to follow.
std::optional<std::string> LinkTarget(const std::string& path);

// Holds an exclusive flock() on a lock file for as long as it lives, waiting at most patience for
// another holder to let go, so that a stalled process cannot freeze the caller. The lock file is
// opened without blocking and without following a link, and only a regular file can be a lock:
// a FIFO, a folder or a link in its place is a lock that cannot be taken. The lock file is left
// in place: removing it would let a waiting writer lock a file that a newcomer no longer sees.
class ExclusiveLock {
 public:
  ExclusiveLock(const std::string& path, std::chrono::milliseconds patience);
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  bool held() const { return m_fd >= 0; }

 private:
  int m_fd;
};

// Replaces path with contents through a file beside it, flushed before the rename. Must be called
// under the lock: the temporary name is fixed, so a writer killed earlier leaves at most one
// stray file, which the next write takes over.
bool ReplaceFile(const std::string& path, std::string_view contents, std::optional<mode_t> permissions);
