#include "tail/tail_reader.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tail/byte_source.h"
#include "tail/snapshot_text.h"

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : m_fd(fd) {}
  ssize_t ReadAt(int64_t offset, char* into, size_t size) override {
    ssize_t got;
    do got = pread(m_fd, into, size, offset);
    while (got < 0 && errno == EINTR);
    return got;
  }

 private:
  int m_fd;
};

// A folder, a FIFO or a socket has no text to show. A FIFO is not even opened: opening it
// would release a writer waiting for a reader, and reading it would take what waits there for
// another.
bool HasNoText(mode_t mode) { return S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

size_t ShowMissingFile(char* buffer, size_t bufferSize) {
  size_t length = std::min(sizeof kMissingFileText - 1, bufferSize - 1);
  memcpy(buffer, kMissingFileText, length);
  buffer[length] = '\0';
  return length;
}

}  // namespace

size_t ReadTailSnapshot(const char* path, int64_t statusSize, TextEncoding& encoding, char* buffer, size_t bufferSize) {
  if (bufferSize == 0) return 0;
  buffer[0] = '\0';
  struct stat st {};
  if (stat(path, &st) != 0 || HasNoText(st.st_mode)) return ShowMissingFile(buffer, bufferSize);
  // Without blocking, so that a device with nothing to give reads as empty at once.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ShowMissingFile(buffer, bufferSize);
  // The path may have changed in between: what was opened decides.
  if (fstat(fd, &st) != 0 || HasNoText(st.st_mode)) {
    close(fd);
    return ShowMissingFile(buffer, bufferSize);
  }

  const int64_t start = statusSize > kTailWindowBytes ? statusSize - kTailWindowBytes : 0;
  // What the file held at open, and a buffer's worth more: a file that keeps growing, or a
  // device such as /dev/zero, cannot keep the read going without end.
  const int64_t rawLimit = std::max<int64_t>(st.st_size - start, 0) + static_cast<int64_t>(bufferSize);
  FileSource source(fd);
  const size_t length = BuildSnapshot(source, start, rawLimit, encoding, nl_langinfo(CODESET), buffer, bufferSize);
  close(fd);
  return length;
}
