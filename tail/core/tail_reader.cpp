#include "tail_reader.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "byte_source.h"
#include "platform/regular_file.h"
#include "snapshot_text.h"

namespace {

// A regular file's bytes. A short read that reaches the size the file had when it was opened
// marks its end: a read from there on, which would find 0 bytes or only what was written since,
// is not made (what was written since shows at the next change). A short read before that size,
// or from a file of no size such as those of /proc, is followed by a read that returns 0.
class FileSource : public ByteSource {
 public:
  FileSource(int fd, int64_t sizeAtOpen) : m_fd(fd), m_sizeAtOpen(sizeAtOpen) {}
  ssize_t ReadAt(int64_t offset, char* into, size_t size) override {
    if (offset >= m_endAt) return 0;
    ssize_t got;
    do got = pread(m_fd, into, size, offset);
    while (got < 0 && errno == EINTR);
    if (got >= 0 && static_cast<size_t>(got) < size && m_sizeAtOpen > 0 && offset + got >= m_sizeAtOpen)
      m_endAt = offset + got;
    return got;
  }

 private:
  int m_fd;
  int64_t m_sizeAtOpen;
  int64_t m_endAt = INT64_MAX;
};

size_t ShowMissingFile(char* buffer, size_t bufferSize) {
  size_t length = std::min(sizeof kMissingFileText - 1, bufferSize - 1);
  memcpy(buffer, kMissingFileText, length);
  buffer[length] = '\0';
  return length;
}

}  // namespace

size_t ReadTailSnapshot(const char* path, EncodingChoice& choice, char* buffer, size_t bufferSize) {
  if (bufferSize == 0) return 0;
  buffer[0] = '\0';
  // Only a regular file has text to show. Nothing else is opened: opening a FIFO would release
  // a writer waiting for a reader, and reading it would take what waits there for another; a
  // device's open may do anything. O_NONBLOCK: another process's lease on the file cannot hold
  // the window up.
  const int fd = OpenRegularFile(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return ShowMissingFile(buffer, bufferSize);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return ShowMissingFile(buffer, bufferSize);
  }

  // The tail window of what the file holds now; a file that tells no size, as those of /proc do,
  // from its start, at most a buffer's worth.
  const int64_t start = st.st_size > kTailWindowBytes ? st.st_size - kTailWindowBytes : 0;
  const int64_t rawLimit = st.st_size > 0 ? st.st_size - start : static_cast<int64_t>(bufferSize);
  FileSource source(fd, st.st_size);
  const size_t length = BuildSnapshot(source, start, rawLimit, choice, nl_langinfo(CODESET), buffer, bufferSize);
  close(fd);
  return length;
}
