// Token n of any command line, against the plain model: the same token and stop, nothing written
// past the output buffer, never more than 1023 characters in the program's 1024-byte buffer; and
// a two-argument line joined from argv hands back its argument.
//
// Input: n (1 byte), output buffer size (1 byte), then the line.
#include <cstring>
#include <memory>
#include <string>

#include "command_line.h"
#include "command_line_token.h"
#include "fuzz_input.h"
#include "support/command_line_reference.h"

namespace {

constexpr size_t kArgumentBufferBytes = 1024;

void CheckAgainstModel(const std::string& line, size_t outSize, int n) {
  std::unique_ptr<char[]> out(new char[outSize == 0 ? 1 : outSize]);
  if (outSize == 0) out[0] = 'X';
  const char* stop = GetCommandLineToken(line.c_str(), out.get(), outSize, n);
  const ReferenceToken expected = ReferenceCommandLineToken(line, outSize, n);
  FUZZ_CHECK(stop >= line.c_str() && stop <= line.c_str() + std::strlen(line.c_str()), "the stop lies inside the line");
  FUZZ_CHECK(static_cast<size_t>(stop - line.c_str()) == expected.stop,
             "stop " + std::to_string(stop - line.c_str()) + ", model " + std::to_string(expected.stop));
  if (outSize == 0) {
    FUZZ_CHECK(out[0] == 'X', "an empty buffer is not written");
    return;
  }
  const size_t length = strnlen(out.get(), outSize);
  FUZZ_CHECK(length < outSize, "the token is NUL-terminated inside its buffer");
  FUZZ_CHECK(std::string(out.get(), length) == expected.token,
             "token '" + std::string(out.get(), length) + "', model '" + expected.token + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int n = input.Byte() % 8 - 1;
  const uint8_t sizeByte = input.Byte();
  const size_t outSize = sizeByte >= 0xF0 ? kArgumentBufferBytes : sizeByte % 48;
  const std::string_view rest = input.Rest();

  CheckAgainstModel(std::string(rest), outSize, n);
  CheckAgainstModel(std::string(rest), kArgumentBufferBytes, 2);  // the program's own call

  // Program path and argument from argv: joining them and taking token 2 gives the argument back,
  // or nothing when it is too long for the buffer or holds a double quote the line cannot carry;
  // never a different name.
  const size_t split = rest.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string program(rest.substr(0, split));
  std::string argument(rest.substr(split + 1));
  argument = argument.substr(0, argument.find('\0'));
  const char* argv[] = {program.c_str(), argument.c_str()};
  const std::string line = JoinCommandLine(2, argv);
  char out[kArgumentBufferBytes];
  GetCommandLineToken(line.c_str(), out, sizeof out, 2);
  const bool quoted = program.find('"') != std::string::npos || argument.find('"') != std::string::npos;
  const std::string expected = argument.size() < sizeof out ? argument : "";
  if (quoted)
    FUZZ_CHECK(out[0] == '\0' || out == argument, "joined line '" + line + "' gave another name '" + out + "'");
  else
    FUZZ_CHECK(out == expected, "joined line '" + line + "' gave '" + out + "'");
  return 0;
}
