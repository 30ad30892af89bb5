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

struct FileStatus {
  int64_t size = 0;
  FileTime mtime;
};

// One stat() by path; the file is not opened. All zero when the call fails.
FileStatus QueryFileStatus(const char* path);

// True when the reported time (seconds and sub-second part) or the size differs from the
// recorded snapshot state, so two writes within one second are both seen.
bool SnapshotIsStale(const FileStatus& status, FileTime lastMtime, int64_t lastSize);
