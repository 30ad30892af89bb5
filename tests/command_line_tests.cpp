/*
 * Pins down how a command line is taken apart into tokens and how one is put together from argv.
 * The scan tests compare both the text handed out and the offset at which the scan stopped, so a
 * wrong token count shows even where the token is empty in either case. The join tests send their
 * line back through the same scan, which ties the quoting on one side to the reading on the other:
 * a change to either has to keep both in step.
 */
#include "command_line.h"
#include "command_line_token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts the terminating NUL, so the longest token that can be handed out has 1023 bytes.
constexpr size_t kOutSize = 1024;

struct Scan {
  std::string token;
  size_t stop;  // offset in the line where the scan stopped
};

// Fills the buffer with junk first, so a token that is not handed out must really be emptied.
Scan Token(const std::string& line, int n) {
  char out[kOutSize];
  std::memset(out, 'x', sizeof out);
  // The scan returns a pointer into the line, which becomes an offset in the next statement. There
  // out is read up to its first NUL, so the scan has to terminate the buffer even when it hands
  // out nothing.
  const char* stop = GetCommandLineToken(line.c_str(), out, sizeof out, n);
  return {out, static_cast<size_t>(stop - line.c_str())};
}

TEST(CommandLineToken, TakesTokenNOnlyFromALineOfExactlyNTokens) {
  struct Row {
    const char* name;
    std::string line;
    int n;
    std::string token;
    // Counted in bytes. With tokens left over, the scan stops where the next one starts: in "lvane
    // C:\my file.log" the second token ends at 11, the blank is skipped and the stop is 12.
    // Otherwise it is the line's end, behind trailing blanks, except that an n below one stops at
    // 0.
    size_t stop;
  };
  const Row rows[] = {
      {"quoted path with a blank", R"(lvane "C:\my file.log")", 2, R"(C:\my file.log)", 22},
      {"unquoted path with a blank is three tokens", R"(lvane C:\my file.log)", 2, "", 12},
      {"trailing blanks after the argument", "lvane file.log   ", 2, "file.log", 17},
      {"trailing blanks after a quoted argument", R"(lvane "my file"  )", 2, "my file", 17},
      {"opening quote without a closing one", R"(lvane "file.log)", 2, "file.log", 15},
      {"two quotes are an empty argument", R"(lvane "")", 2, "", 8},
      {"program path alone", "lvane", 2, "", 5},
      {"tab does not separate", "lvane\tfile.log", 2, "", 14},
      {"argument right after a closing quote", R"("C:\Program Files\lvane.exe"file.log)", 2, "file.log", 36},
      {"quoted program path and a blank", R"("C:\Program Files\lvane.exe" file.log)", 2, "file.log", 37},
      {"leading blank makes an empty first token", " file.log", 2, "file.log", 9},
      {"quote inside a token is an ordinary character", R"(lvane a"b)", 2, R"(a"b)", 9},
      {"quoted tokens back to back are two tokens", R"(lvane "a""b")", 2, "", 9},
      {"multibyte names pass through whole", "lvane ログ.txt", 2, "ログ.txt", 16},
      {"first token alone", "lvane", 1, "lvane", 5},
      {"first token of a longer line", "lvane x", 1, "", 6},
      {"third token of three", "lvane a b", 3, "b", 9},
      {"empty line is one empty token", "", 1, "", 0},
      {"empty line has no second token", "", 2, "", 0},
      {"n of zero gives nothing", "lvane", 0, "", 0},
      {"negative n gives nothing", "lvane x", -1, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Scan scan = Token(row.line, row.n);
    EXPECT_EQ(scan.token, row.token);
    EXPECT_EQ(scan.stop, row.stop);
  }
}

TEST(CommandLineToken, RefusesATokenThatDoesNotFitAndNeverWritesPastTheBuffer) {
  struct Row {
    const char* name;
    std::string line;
    std::string token;
  };
  const std::string fits(kOutSize - 1, 'a');
  const std::string tooLong(kOutSize, 'b');
  const Row rows[] = {
      {"1023 bytes fit", "lvane " + fits, fits},
      {"1023 bytes quoted fit", "lvane \"" + fits + "\"", fits},
      {"1024 bytes are refused", "lvane " + tooLong, ""},
      {"1024 bytes quoted are refused", "lvane \"" + tooLong + "\"", ""},
      {"long program path, short argument", std::string(5000, 'p') + " file.log", "file.log"},
      {"long quoted program path, short argument", "\"" + std::string(5000, 'p') + "\"file.log", "file.log"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The guard bytes after the buffer's 1024 bytes must come through untouched.
    std::vector<char> memory(kOutSize + 64, 'x');
    GetCommandLineToken(row.line.c_str(), memory.data(), kOutSize, 2);
    // The memory starts as all 'x', so an empty result here proves that a refused token still left
    // a NUL in the first byte.
    EXPECT_EQ(std::string(memory.data()), row.token);
    EXPECT_EQ(std::string(memory.begin() + kOutSize, memory.end()), std::string(64, 'x'));
  }
}

TEST(CommandLineToken, ZeroSizedBufferIsNeverWritten) {
  // A size of zero leaves no room even for the NUL; one written all the same would replace this
  // 'x'.
  char out = 'x';
  GetCommandLineToken("lvane a", &out, 0, 2);
  EXPECT_EQ(out, 'x');
}

// The joined line must give back, token by token, the arguments the program was started with.
TEST(JoinCommandLine, QuotesSoTheTokenScanRecoversEachArgument) {
  struct Row {
    const char* name;
    std::vector<const char*> argv;
    // Empty where no quoting can carry an argument: "x.log with its leading quote would be scanned
    // as an opening quote without a closing one and come back as x.log.
    std::string line;
    int n;
    std::string token;
  };
  const Row rows[] = {
      {"argument with a blank is one token", {"lvane", "my file.log"}, R"(lvane "my file.log")", 2, "my file.log"},
      {"plain argument", {"lvane", "/var/log/syslog"}, "lvane /var/log/syslog", 2, "/var/log/syslog"},
      {"two arguments make three tokens", {"lvane", "a", "b"}, "lvane a b", 2, ""},
      {"two arguments, the third token", {"lvane", "a", "b"}, "lvane a b", 3, "b"},
      {"empty argument still counts as a token", {"lvane", "", "x"}, R"(lvane "" x)", 3, "x"},
      {"empty argument is an empty token", {"lvane", ""}, R"(lvane "")", 2, ""},
      {"program path with a blank",
       {"/opt/my apps/lvane", "file.log"},
       R"("/opt/my apps/lvane" file.log)",
       2,
       "file.log"},
      {"tab needs no quotes", {"lvane", "a\tb"}, "lvane a\tb", 2, "a\tb"},
      {"quote inside a name needs nothing", {"lvane", "say\"hi\".log"}, R"(lvane say"hi".log)", 2, R"(say"hi".log)"},
      // These would read back as another name: the line names no file instead.
      {"quote first", {"lvane", "\"x.log"}, "", 2, ""},
      {"quote and blank", {"lvane", "say \"hi\" now.log"}, "", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The vector holds no null pointer behind the last argument, so the join has to go by the
    // count it is given.
    const std::string line = JoinCommandLine(static_cast<int>(row.argv.size()), row.argv.data());
    EXPECT_EQ(line, row.line);
    EXPECT_EQ(Token(line, row.n).token, row.token);
  }
}

}  // namespace
