// Where a snapshot's bytes come from: the file, or anything else that reads like one (tests and
// fuzzing read from memory the same way).
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes at `offset`; 0 at the end, negative after an error.
  virtual ssize_t ReadAt(int64_t offset, char* into, size_t size) = 0;
};

// Bytes read one stretch after another; 0 once they end.
class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual size_t Read(char* into, size_t size) = 0;
};

// At most `limit` bytes of a source from `offset` on. An error ends them like their end does.
class RawRange : public TextSource {
 public:
  RawRange(ByteSource& source, int64_t offset, int64_t limit) : m_source(source), m_offset(offset), m_left(limit) {}
  size_t Read(char* into, size_t size) override {
    const size_t want =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), std::max<int64_t>(m_left, 0)));
    if (want == 0) return 0;
    const ssize_t got = m_source.ReadAt(m_offset, into, want);
    if (got <= 0) {
      m_left = 0;
      return 0;
    }
    m_offset += got;
    m_left -= got;
    return static_cast<size_t>(got);
  }

 private:
  ByteSource& m_source;
  int64_t m_offset;
  int64_t m_left;
};
