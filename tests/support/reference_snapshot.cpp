#include "support/reference_snapshot.h"

#include <langinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/tail_reference.h"

namespace {

constexpr char kMissing[] = "ファイルが存在しません。";
// The view shows the last 100 KB of a file, in a text buffer of 1 MiB.
constexpr std::int64_t kWindowBytes = 100 * 1024;
constexpr std::size_t kBufferBytes = 1024 * 1024;

}  // namespace

std::string SnapshotOf(const std::string& path, std::int64_t statusSize) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kMissing;  // a FIFO is never opened
  std::ifstream in(path, std::ios::binary);
  if (!in) return kMissing;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::int64_t start = statusSize > kWindowBytes ? statusSize - kWindowBytes : 0;
  // The reader takes what the file holds and a buffer's worth more.
  const std::int64_t limit = std::max<std::int64_t>(static_cast<std::int64_t>(bytes.size()) - start, 0) +
                             static_cast<std::int64_t>(kBufferBytes);
  EncodingChoice choice;
  return ReferenceTailSnapshot(bytes, start, limit, choice, nl_langinfo(CODESET), kBufferBytes);
}

std::string SnapshotOf(const std::string& path) {
  struct stat st {};
  return SnapshotOf(path, stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0);
}
