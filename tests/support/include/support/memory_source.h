// A file's bytes held in memory, read as the tail reader reads a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "byte_source.h"

// A read gives at most mostPerRead bytes, as one from a pipe or over a network may.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, size_t mostPerRead = SIZE_MAX)
      : m_bytes(bytes), m_mostPerRead(mostPerRead) {}
  ssize_t ReadAt(int64_t offset, char* into, size_t size) override {
    if (offset < 0 || static_cast<uint64_t>(offset) >= m_bytes.size()) return 0;
    const size_t count = std::min({size, m_mostPerRead, m_bytes.size() - static_cast<size_t>(offset)});
    std::memcpy(into, m_bytes.data() + offset, count);
    return static_cast<ssize_t>(count);
  }

 private:
  std::string_view m_bytes;
  size_t m_mostPerRead;
};
