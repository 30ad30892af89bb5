// The watched file's size and modification time, and the test that tells a new snapshot is due.
#pragma once

#include <cstdint>

struct FileTime {
  int64_t sec = 0;
  int64_t nsec = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// Recorded time meaning "no snapshot stands": the next change test reads the file.
inline constexpr FileTime kNoSnapshotTime{-1, 0};

// Which file it is: another file put behind the path (by rename, say) has another.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

struct FileStatus {
  int64_t size = 0;
  FileTime mtime;
  FileId id;
};

// One stat() by path; the file is not opened. All zero when the call fails.
FileStatus QueryFileStatus(const char* path);

// True when the reported time (seconds and sub-second part), the size or the file's identity
// differs from the recorded snapshot state, so two writes within one second are both seen, and
// so is another file renamed into the path with the same time and size.
bool SnapshotIsStale(const FileStatus& status, FileTime lastMtime, int64_t lastSize, FileId lastId);
