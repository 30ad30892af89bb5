// Whole-file reads and replacements for the settings file: a replacement is written as an unnamed
// file beside the file, flushed, given the old file's owners, mode and extended attributes, and
// only then named and renamed over it, so the path always names a whole file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class ReadResult { kRead, kMissing, kFailed };

struct FileContents {
  std::string text;
  struct stat status {};
};

// What a replacement keeps of the file it replaces.
struct FileAttributes {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;                                            // permission, set-id and sticky bits
  std::vector<std::pair<std::string, std::string>> extended;  // names and values, the ACLs among them
};

// Reads a regular file of at most maxBytes whole, opening nothing else (OpenRegularFile). A
// missing file (or one whose folder is missing) is kMissing; anything else that is not a readable
// regular file that size is kFailed. With attributes, also what a replacement must keep; a file
// whose attributes cannot be read is then kFailed.
ReadResult ReadRegularFile(const std::string& path, off_t maxBytes, FileContents& contents,
                           FileAttributes* attributes = nullptr);

std::string FolderOf(const std::string& path);

// Creates the folder when it is missing, private to the user as the XDG rules ask; true when it is
// a folder then. A missing parent is not made: a home folder that is gone is not built anew.
bool MakeFolder(const std::string& folder);

// Where path leads once the kernel has followed its links, with the kernel's limits and its
// protection of links in shared folders, as the absolute path it ended at; path itself when
// nothing is there yet. Nothing when the kernel refuses the path (a loop, too many links), or for
// a link that leads nowhere: the file a write would create there can be named only by following
// the link by hand.
std::optional<std::string> ResolvedPath(const std::string& path);

// Holds an exclusive flock() on a lock file for as long as it lives, waiting at most patience for
// another holder to let go, so that a stalled process cannot freeze the caller. Only a regular
// file can be a lock, and no link is followed to it: a FIFO, a folder or a link in its place is a
// lock that cannot be taken, and nothing behind it is opened. The lock file is left in place:
// removing it would let a waiting writer lock a file that a newcomer no longer sees.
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

// Replaces path with contents. With keep (the replaced file's attributes), the new file gets them
// all before it is named, and the replacement is not made when any cannot be given. Must be
// called under the lock: the new file is named "<path>.tmp" for the moment before its rename.
bool ReplaceFile(const std::string& path, std::string_view contents, const FileAttributes* keep);

// Removes the "<path>.tmp" that a writer killed between naming its new file and the rename left.
// Must be called under the lock.
void RemoveTemporary(const std::string& path);
