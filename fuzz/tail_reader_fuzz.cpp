// The tail snapshot of any file bytes, read from memory the way the reader reads a file: never
// longer than its buffer, and equal to the plain model of the reading rules in the encoding chosen
// (or given).
//
// Input: buffer size (2 bytes), repeat count and read size (1 byte), window start (2 bytes), read limit
// (1 byte), encoding (1 byte), locale codeset (1 byte), then the file's body. The body is repeated
// (up to 16 times) so that small inputs also make lines longer than a piece.
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "snapshot_text.h"
#include "support/memory_source.h"
#include "support/tail_reference.h"
#include "tail_reader.h"

namespace {

constexpr size_t kMaxFileBytes = 9000;  // room for two lines longer than a piece

// Any encoding a file's kept state can hold, Undecided most often.
TextEncoding EncodingFrom(uint8_t byte) {
  static const TextEncoding kChoices[] = {TextEncoding::Undecided, TextEncoding::Undecided, TextEncoding::Undecided,
                                          TextEncoding::Utf8,      TextEncoding::Utf16Le,   TextEncoding::Utf16Be,
                                          TextEncoding::EucJp,     TextEncoding::Cp932};
  return kChoices[byte % 8];
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

std::string Describe(size_t fileBytes, int64_t start, int64_t limit, size_t bufferSize, std::string_view got,
                     std::string_view expected) {
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  const size_t from = at > 16 ? at - 16 : 0;
  return "file " + std::to_string(fileBytes) + " bytes from " + std::to_string(start) + ", limit " +
         std::to_string(limit) + ", buffer " + std::to_string(bufferSize) + ": snapshot " + std::to_string(got.size()) +
         " bytes, model " + std::to_string(expected.size()) + ", apart at " + std::to_string(at) + ": " +
         Hex(got.substr(from, 40)) + " / " + Hex(expected.substr(from, 40));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t sizeLow = input.Byte();
  const uint8_t sizeHigh = input.Byte();
  const size_t bufferSize = sizeHigh == 0xFF ? kTextBufferBytes : static_cast<size_t>(sizeHigh % 16) << 8 | sizeLow;
  const uint8_t repeatChoice = input.Byte();
  const unsigned repeats = repeatChoice % 16;
  // Reads of the whole, or of a few bytes each (1, 9, ... 57).
  const size_t mostPerRead = repeatChoice < 0x80 ? SIZE_MAX : (repeatChoice >> 4 & 7) * 8 + 1;
  const unsigned startChoice = input.Byte() | input.Byte() << 8;
  const uint8_t limitChoice = input.Byte();
  const TextEncoding given = EncodingFrom(input.Byte());
  const char* codeset = input.Byte() % 2 ? "EUC-JP" : "UTF-8";
  const std::string_view body = input.Rest();

  std::string file;
  for (unsigned i = 0; i <= repeats && file.size() + body.size() <= kMaxFileBytes; ++i) file += body;
  // Anywhere in the file, or past its end (a file that shrank since its size was taken).
  const int64_t start = startChoice == 0xFFFF ? static_cast<int64_t>(file.size()) + 7
                                              : static_cast<int64_t>(startChoice % (file.size() + 1));
  // What the file held at open and a buffer's worth more, or less than it holds (it grew).
  const int64_t limit = limitChoice == 0 ? static_cast<int64_t>(file.size()) - start + static_cast<int64_t>(bufferSize)
                                         : limitChoice * 61;

  // Exactly the buffer's size, so that a write past it is caught; the window's own buffer is
  // made once, as the window makes it.
  static char windowBuffer[kTextBufferBytes];
  std::unique_ptr<char[]> owned(bufferSize == kTextBufferBytes ? nullptr : new char[bufferSize == 0 ? 1 : bufferSize]);
  char* const buffer = owned ? owned.get() : windowBuffer;
  MemorySource source(file, mostPerRead);
  EncodingChoice choice{given};
  const size_t length = BuildSnapshot(source, start, limit, choice, codeset, buffer, bufferSize);
  EncodingChoice modelChoice{given};
  const std::string expected = ReferenceTailSnapshot(file, start, limit, modelChoice, codeset, bufferSize);

  if (bufferSize == 0) {
    FUZZ_CHECK(length == 0, "an empty buffer holds nothing");
    return 0;
  }
  const std::string_view got(buffer, length);
  FUZZ_CHECK(length < bufferSize, Describe(file.size(), start, limit, bufferSize, got, expected));
  FUZZ_CHECK(buffer[length] == '\0', "the snapshot is NUL-terminated");
  FUZZ_CHECK(got == expected, Describe(file.size(), start, limit, bufferSize, got, expected));
  return 0;
}
