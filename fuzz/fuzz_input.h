// Small helpers shared by the fuzz targets: taking fields off the fuzzer's bytes, a scratch
// folder of the process's own, and a check that stops the run with a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Takes fields off the front of the fuzzer's input; missing bytes read as zero.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const uint8_t byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  uint64_t Bytes8() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | Byte();
    return value;
  }
  std::string_view Take(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// A folder for this process's files, made on first use and removed at exit.
const std::string& ScratchFolder();

// Writes bytes to path, replacing what it held.
void WriteScratchFile(const std::string& path, std::string_view bytes);
// The bytes of a file this process wrote.
std::string ReadScratchFile(const std::string& path);

// A property of the code under test does not hold: say which and stop, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const std::string& detail = "");

#define FUZZ_CHECK(condition, detail)           \
  do {                                          \
    if (!(condition)) Fail(#condition, detail); \
  } while (0)
