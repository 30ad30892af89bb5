// Opening regular files only: whatever else stands at the path, there from the start or swapped
// in while the path is opened, is not opened, so a FIFO's waiting writer is never let through.
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "support/fifo_writer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct KindRow {
  const char* what;
  // A plain function pointer, so the rows' lambdas capture nothing and get both paths as
  // arguments.
  void (*make)(const std::string& path, const std::string& fifo);
  int flags;
  int error;  // 0: opened
};

TEST(OpenRegularFile, OpensRegularFilesAndNothingElse) {
  const KindRow rows[] = {
      {"regular file", [](const std::string& path, const std::string&) { WriteBytes(path, "x"); }, O_RDONLY, 0},
      {"link to a regular file",
       [](const std::string& path, const std::string&) {
         WriteBytes(path + ".target", "x");
         fs::create_symlink(path + ".target", path);
       },
       O_RDONLY, 0},
      {"FIFO with a writer waiting", [](const std::string&, const std::string&) {}, O_RDONLY, ENXIO},
      {"link to the FIFO", [](const std::string& path, const std::string& fifo) { fs::create_symlink(fifo, path); },
       O_RDONLY, ENXIO},
      {"folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }, O_RDONLY, EISDIR},
      {"link to a device", [](const std::string& path, const std::string&) { fs::create_symlink("/dev/null", path); },
       O_RDONLY, ENXIO},
      {"missing", [](const std::string&, const std::string&) {}, O_RDONLY, ENOENT},
      {"link not followed with O_NOFOLLOW",
       [](const std::string& path, const std::string&) {
         WriteBytes(path + ".target", "x");
         fs::create_symlink(path + ".target", path);
       },
       O_RDONLY | O_NOFOLLOW, ENXIO},
      {"missing, created with O_CREAT", [](const std::string&, const std::string&) {}, O_RDWR | O_CREAT, 0},
      {"FIFO not opened by O_CREAT", [](const std::string&, const std::string&) {}, O_RDWR | O_CREAT, ENXIO},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until a reader opens it, so the FIFO must exist first.
    // Each row has one with its writer, also where the path leads elsewhere.
    const WaitingWriter writer(fifo);
    // The row's text decides what is opened: one that starts with "FIFO" gets the FIFO itself,
    // while "link to the FIFO" gets the path where make puts its link. Rewording a row can change
    // what it tests.
    const bool atTheFifo = std::string(row.what).starts_with("FIFO");
    const std::string path = atTheFifo ? fifo : dir / "file";
    row.make(path, fifo);

    errno = 0;
    const int fd = OpenRegularFile(path.c_str(), row.flags, 0600);
    EXPECT_EQ(fd >= 0 ? 0 : errno, row.error);
    if (fd >= 0) {
      struct stat status {};
      EXPECT_EQ(fstat(fd, &status), 0);
      EXPECT_TRUE(S_ISREG(status.st_mode));
      // No row passes O_CLOEXEC, so OpenRegularFile has to set the flag on its own.
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
    }
    // Checked after failures too: opening the FIFO, looking at its type and closing it again could
    // return the right error and still have released the writer.
    EXPECT_FALSE(writer.LetThrough());
  }
}

// The path turns between a regular file and a FIFO with a writer waiting in its open, again and
// again, while it is opened: the writer is never let through.
TEST(OpenRegularFile, FifoSwappedInWhileOpeningIsNotOpened) {
  TempDir dir;
  const std::string path = dir / "file", fifo = dir / "fifo";
  WriteBytes(path, "x");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const WaitingWriter writer(fifo);
  std::atomic<bool> done = false;
  // RENAME_EXCHANGE swaps the two names in one atomic step, so neither is ever missing: after an
  // odd number of swaps the path names the FIFO, after an even number the regular file.
  std::thread swapper([&] {
    while (!done) renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE);
  });
  int opened = 0;
  for (int i = 0; i < 20000; ++i) {
    const int fd = OpenRegularFile(path.c_str(), O_RDONLY);
    // A failed open is no error here, since the path may name the FIFO at that moment. How many
    // opens succeed depends on timing, so the count is only recorded.
    if (fd >= 0) {
      ++opened;
      close(fd);
    }
  }
  done = true;
  // The thread uses this function's locals and must end before they go; destroying a std::thread
  // that is still joinable would terminate the program.
  swapper.join();
  EXPECT_FALSE(writer.LetThrough());
  RecordProperty("regular_file_opened", opened);
}

}  // namespace
