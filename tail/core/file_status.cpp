#include "file_status.h"

#include <sys/stat.h>

FileStatus QueryFileStatus(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return {};
  // Only a regular file has a size to show; a folder's is the size of its listing.
  const int64_t size = S_ISREG(st.st_mode) ? st.st_size : 0;
  return {size, {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}, {st.st_dev, st.st_ino}};
}

bool SnapshotIsStale(const FileStatus& status, FileTime lastMtime, int64_t lastSize, FileId lastId) {
  return !(status.mtime == lastMtime) || status.size != lastSize || !(status.id == lastId);
}
