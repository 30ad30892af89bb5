// Only a regular file is opened, also when its path is swapped to a FIFO at the moment of the
// open. This program is linked with open() wrapped (support/open_swap.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "mark_writer.h"
#include "platform/regular_file.h"
#include "support/open_swap.h"
#include "support/process_state.h"
#include "support/temp_dir.h"
#include "tail_reader.h"

namespace fs = std::filesystem;

namespace {

// A process blocked in the open of a FIFO, waiting for its other end; killed at the end.
class WaitingInOpen {
 public:
  WaitingInOpen(const std::string& fifo, int flags) : m_pid(fork()) {
    if (m_pid == 0) _exit(open(fifo.c_str(), flags) >= 0 ? 0 : 1);
  }
  ~WaitingInOpen() {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  WaitingInOpen(const WaitingInOpen&) = delete;
  WaitingInOpen& operator=(const WaitingInOpen&) = delete;

  bool Waits() const { return waitpid(m_pid, nullptr, WNOHANG) == 0 && ProcessSleeps(m_pid); }
  pid_t pid() const { return m_pid; }

 private:
  pid_t m_pid;
};

// The watched file turns into a FIFO with a writer (for the reader) or a reader (for the mark)
// waiting in its open, between any look at the path and its open: nothing lets that process go.
TEST(RegularFileRace, PathSwappedToAFifoAtItsOpenIsNotOpened) {
  struct Row {
    const char* name;
    int waiterFlags;  // how the other end opens the FIFO
    std::function<void(const std::string& path)> use;
  };
  const Row rows[] = {
      {"the tail reader", O_WRONLY,
       [](const std::string& path) {
         char buffer[256];
         ReadTailSnapshot(path.c_str(), buffer, sizeof buffer);
         EXPECT_STREQ(buffer, kMissingFileText);
       }},
      {"the mark writer", O_RDONLY,
       [](const std::string& path) {
         const MarkOutcome outcome = AppendMark(path.c_str(), false, 0);
         EXPECT_EQ(outcome.failure, MarkOutcome::Failure::Open);
         EXPECT_EQ(outcome.error, ENXIO);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string path = dir / "a.log";
    WriteBytes(path, "a plain file\n");
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const WaitingInOpen waiter(fifo, row.waiterFlags);
    ASSERT_TRUE(WaitUntilProcessSleeps(waiter.pid())) << "the other end waits in its open";

    const SwapToFifoAtOpen swap(path, fifo);
    row.use(path);
    ASSERT_TRUE(swap.Swapped()) << "the path was opened, and was a FIFO by then";
    EXPECT_EQ(SwapToFifoAtOpen::FifosOpened(), 0);
    EXPECT_TRUE(waiter.Waits()) << "the other end still waits in its open";
  }
}

}  // namespace
