// The tail snapshot of any file bytes: never longer than its buffer, and equal to the plain
// model of the reading rules.
//
// Input: buffer size (2 bytes), repeat count (1 byte), status size offset (1 byte), then the
// file's body. The body is repeated so that small inputs also make files larger than the tail
// window, whose start then falls anywhere in the body.
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "tail/tail_reader.h"
#include "tests/support/tail_reference.h"

namespace {

// Past the tail window with room to spare, so that its start falls anywhere in the body.
constexpr size_t kMaxFileBytes = 160000;

std::string Describe(size_t fileBytes, int64_t statusSize, size_t bufferSize, size_t got,
                     size_t expected) {
  return "file " + std::to_string(fileBytes) + " bytes, status size " +
         std::to_string(statusSize) + ", buffer " + std::to_string(bufferSize) + ": snapshot " +
         std::to_string(got) + " bytes, model " + std::to_string(expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t sizeLow = input.Byte();
  const uint8_t sizeHigh = input.Byte();
  const size_t bufferSize =
      sizeHigh == 0xFF ? kTextBufferBytes : static_cast<size_t>(sizeHigh % 16) << 8 | sizeLow;
  const unsigned repeats = input.Byte();
  const int8_t offset = static_cast<int8_t>(input.Byte());
  const std::string_view body = input.Rest();

  std::string file;
  for (unsigned i = 0; i <= repeats * repeats && file.size() + body.size() <= kMaxFileBytes; ++i)
    file += body;
  // Offset 0 stands for a failed status call (size 0); others for a file that changed since.
  const int64_t statusSize = offset == 0 ? 0 : static_cast<int64_t>(file.size()) + (offset - 1) * 97;

  const std::string path = ScratchFolder() + "/tail.log";
  WriteScratchFile(path, file);

  // Exactly the buffer's size, so that a write past it is caught.
  std::unique_ptr<char[]> buffer(new char[bufferSize == 0 ? 1 : bufferSize]);
  const size_t length = ReadTailSnapshot(path.c_str(), statusSize, buffer.get(), bufferSize);
  const std::string expected = ReferenceTailSnapshot(file, statusSize, bufferSize);

  if (bufferSize == 0) {
    FUZZ_CHECK(length == 0, "an empty buffer holds nothing");
    return 0;
  }
  FUZZ_CHECK(length < bufferSize, Describe(file.size(), statusSize, bufferSize, length, expected.size()));
  FUZZ_CHECK(buffer[length] == '\0', "the snapshot is NUL-terminated");
  FUZZ_CHECK(std::string_view(buffer.get(), length) == expected,
             Describe(file.size(), statusSize, bufferSize, length, expected.size()));
  return 0;
}
