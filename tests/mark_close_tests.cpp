// A mark whose failure shows only at close(): the file system reports a lost write-back there.
// This program is linked with close() wrapped (support/close_fault.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "mark_writer.h"
#include "support/close_fault.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

namespace {

// 2001-10-15 09:05:03 in the fixed zone.
constexpr std::time_t kNow = 1003104303;

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class MarkClose : public ::testing::Test {
 protected:
  ScopedTimeZone m_zone{"JST-9"};
  TempDir m_dir;
};

// The first failure is the one reported: a close that fails after a failed write does not
// replace the write's error. Either way the descriptor is gone.
TEST_F(MarkClose, FailureAtCloseIsReportedAsAFailedWriteAndTheFileIsClosed) {
  const std::string log = m_dir / "a.log";
  WriteBytes(log, "a\r\n");
  struct Row {
    const char* name;
    std::string path;
    int closeError;
    int reported;
  };
  const Row rows[] = {
      {"written, then the close fails", log, EIO, EIO},
      {"written, then the close finds the disk full", log, ENOSPC, ENOSPC},
      {"the write fails first", log, EIO, EFBIG},
  };
  for (const Row& row : rows) {
    for (const bool withTime : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (withTime ? " (time mark)" : " (blank mark)"));
      const std::size_t before = OpenDescriptors();
      MarkOutcome outcome;
      {
        std::optional<ScopedFileSizeLimit> full;  // the file may not grow
        if (row.reported == EFBIG) full.emplace(std::filesystem::file_size(row.path));
        const CloseFault fault(row.path, row.closeError);
        outcome = AppendMark(row.path.c_str(), withTime, kNow);
        ASSERT_EQ(CloseFault::Failed().size(), 1u) << "the mark's own descriptor, closed once";
        errno = 0;
        EXPECT_EQ(fcntl(CloseFault::Failed()[0], F_GETFD), -1);
        EXPECT_EQ(errno, EBADF) << "closed all the same";
      }
      EXPECT_EQ(OpenDescriptors(), before) << "no descriptor left open";
      EXPECT_EQ(outcome.failure, MarkOutcome::Failure::Write);
      EXPECT_EQ(outcome.error, row.reported);
      EXPECT_EQ(MarkFailureMessage(outcome),
                "Cannot write. " + std::to_string(row.reported) + " " + std::strerror(row.reported));
    }
  }
}

}  // namespace
