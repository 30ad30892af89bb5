// A file's bytes held in memory, read as the tail reader reads a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tail/byte_source.h"

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
  ssize_t ReadAt(int64_t offset, char* into, size_t size) override {
    if (offset < 0 || static_cast<uint64_t>(offset) >= m_bytes.size()) return 0;
    const size_t count = std::min(size, m_bytes.size() - static_cast<size_t>(offset));
    std::memcpy(into, m_bytes.data() + offset, count);
    return static_cast<ssize_t>(count);
  }

 private:
  std::string_view m_bytes;
};
