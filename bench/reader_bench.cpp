// The reader's cost beside the floor of what it has to do: the snapshot of a full tail window
// against one pread of the same bytes and one memchr pass over them, for several kinds of
// text, Japanese logs in UTF-8, CP932 and EUC-JP among them, also as first read, when their
// encoding is chosen; and the snapshot of a 4 GiB sparse file
// against that of a small file that ends the same.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tail_reader.h"

namespace {

std::string g_folder;

std::string Lines(std::size_t bytes, std::size_t lineLength, const char* end) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n) {
    std::string line = "2026-12-18 09:00:00 line " + std::to_string(n) + " ";
    line.resize(lineLength, 'x');
    text += line + end;
  }
  return text;
}

// A Japanese log: times, levels and numbers in ASCII, the messages in Japanese.
std::string JapaneseLines(std::size_t bytes) {
  static const char* const kMessages[] = {"処理を開始しました", "接続がタイムアウトしました。再試行します",
                                          "ファイルを読み込みました：ログ.log",
                                          "応答時間 ①②③ を記録（株式会社テスト）"};
  std::string text;
  for (int n = 0; text.size() < bytes; ++n)
    text += "2026-12-18 09:00:00 [情報] 要求 " + std::to_string(n) + " " + kMessages[n % 4] + "\n";
  return text;
}

std::string InEncoding(const std::string& utf8, const char* encoding) {
  const iconv_t cd = iconv_open(encoding, "UTF-8");
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  if (cd == reinterpret_cast<iconv_t>(-1) || iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) {
    std::perror(encoding);
    std::exit(1);
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Any byte but the end-of-text byte, which would end the text early: NULs, lone CRs and line
// feeds come as they fall.
std::string RandomBytes(std::size_t bytes) {
  std::mt19937 random(7);
  std::string text(bytes, '\0');
  for (char& c : text) {
    do c = static_cast<char>(random() & 0xFF);
    while (c == 0x1A);
  }
  return text;
}

std::string WriteFile(const std::string& name, const std::string& bytes, off_t holeBefore = 0) {
  std::string path = g_folder + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || (holeBefore > 0 && ftruncate(fd, holeBefore) != 0) ||
      pwrite(fd, bytes.data(), bytes.size(), holeBefore) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
  return path;
}

off_t SizeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_size;
}

// The snapshot as every tick after the first takes it: the file's encoding chosen already.
void Snapshot(benchmark::State& state, const std::string& path) {
  std::vector<char> buffer(kTextBufferBytes);
  EncodingChoice choice;
  for (auto _ : state) benchmark::DoNotOptimize(ReadTailSnapshot(path.c_str(), choice, buffer.data(), buffer.size()));
  state.SetBytesProcessed(state.iterations() * kTailWindowBytes);
}

// The first snapshot of a file, which chooses its encoding.
void FirstSnapshot(benchmark::State& state, const std::string& path) {
  std::vector<char> buffer(kTextBufferBytes);
  for (auto _ : state) benchmark::DoNotOptimize(ReadTailSnapshot(path.c_str(), buffer.data(), buffer.size()));
  state.SetBytesProcessed(state.iterations() * kTailWindowBytes);
}

// The least any reader of the tail window does: read its bytes and look at each once.
void PreadAndMemchr(benchmark::State& state, const std::string& path) {
  std::vector<char> buffer(kTailWindowBytes);
  const int fd = open(path.c_str(), O_RDONLY);
  const off_t at = SizeOf(path) - kTailWindowBytes;
  for (auto _ : state) {
    if (pread(fd, buffer.data(), buffer.size(), at) != kTailWindowBytes) state.SkipWithError("short read");
    std::size_t lines = 0;
    const char* p = buffer.data();
    const char* end = p + buffer.size();
    while (const void* lf = std::memchr(p, '\n', end - p)) {
      ++lines;
      p = static_cast<const char*>(lf) + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  close(fd);
  state.SetBytesProcessed(state.iterations() * kTailWindowBytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string folder = (std::filesystem::temp_directory_path() / "lvane-reader-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  g_folder = folder;

  constexpr std::size_t kFileBytes = 300 * 1024;  // the tail window is its last 102400 bytes
  const struct {
    const char* name;
    std::string bytes;
  } kinds[] = {
      {"lines80", Lines(kFileBytes, 80, "\n")},
      {"lines4000", Lines(kFileBytes, 4000, "\n")},
      {"crlf", Lines(kFileBytes, 80, "\r\n")},
      {"random", RandomBytes(kFileBytes)},
      {"utf8", JapaneseLines(kFileBytes)},
      {"cp932", InEncoding(JapaneseLines(kFileBytes), "CP932")},
      // Windows' EUC-JP, which has ① and the like, as nkf writes them.
      {"eucjp", InEncoding(JapaneseLines(kFileBytes), "EUC-JP-MS")},
  };
  for (const auto& kind : kinds) {
    const std::string path = WriteFile(kind.name, kind.bytes);
    benchmark::RegisterBenchmark((std::string("reader/") + kind.name).c_str(), Snapshot, path);
    benchmark::RegisterBenchmark((std::string("pread_memchr/") + kind.name).c_str(), PreadAndMemchr, path);
    // Choosing the encoding costs most where the text is not UTF-8: each candidate decodes it.
    if (kind.name == std::string("cp932") || kind.name == std::string("eucjp"))
      benchmark::RegisterBenchmark((std::string("first_read/") + kind.name).c_str(), FirstSnapshot, path);
  }

  // The same 200 KB of lines, once alone and once at the end of a 4 GiB file that is a hole
  // before them.
  const std::string tail = Lines(200 * 1024, 80, "\n");
  const std::string small = WriteFile("small", tail);
  const std::string huge = WriteFile("sparse", tail, (off_t{4} << 30) - static_cast<off_t>(tail.size()));
  benchmark::RegisterBenchmark("scale/200KB", Snapshot, small);
  benchmark::RegisterBenchmark("scale/4GiB", Snapshot, huge);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
  return 0;
}
