/*
 * Compares one stat() with the recorded state by inequality, so a smaller size or earlier time
 * also counts.
 */
#include "tail/file_status.h"

#include <sys/stat.h>

FileStatus QueryFileStatus(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return {};
  return {st.st_size, {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
}

bool SnapshotIsStale(const FileStatus& status, FileTime lastMtime, int64_t lastSize) {
  return !(status.mtime == lastMtime) || status.size != lastSize;
}
