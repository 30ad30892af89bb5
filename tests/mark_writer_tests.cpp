/*
 * Drives AppendMark without a window, on files in a temporary folder, and compares the bytes left
 * behind with exact expected strings. The outcome of an append carries a failure kind and an
 * errno, which MarkFailureMessage then turns into the text for the user, so the failure tests
 * check all three together. Expected time lines depend on the fixture's fixed zone and on one
 * constant clock value passed in as an argument. Two tests fork: one to append without root's
 * rights, one to let two processes append to the same file at once.
 */
#include "mark_writer.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/time_line.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// 2001-10-15 00:05:03 UTC, which is 09:05:03 in the fixed zone the tests use (UTC+9, no DST).
constexpr std::time_t kNow = 1003104303;
// The text before the dashes takes 25 characters, so 25 + 41 gives the 66 of a time line; with CR
// LF a time mark is 68 bytes.
const std::string kLineAtNow = "---- 2001/10/15 09:05:03 " + std::string(41, '-');

enum ByteOrder { kUtf16Le, kUtf16Be };

// ASCII text in UTF-16.
std::string Utf16(ByteOrder order, const std::string& ascii) {
  std::string units;
  // The braces build a two-character string that keeps its NUL, where a plain C string would end
  // at it. For 'a' the bytes are 61 00 in little-endian order and 00 61 in big-endian order.
  for (const char c : ascii) units += order == kUtf16Le ? std::string{c, '\0'} : std::string{'\0', c};
  return units;
}

// Each test gets its own folder and a fixed time zone, so tests can run side by side.
class MarkWriter : public ::testing::Test {
 protected:
  ScopedTimeZone m_zone{"JST-9"};
  TempDir m_dir;
};

TEST_F(MarkWriter, TimeLineIsZeroPaddedAnd66Characters) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 9 prints as 10.
  t.tm_year = 2001 - 1900;
  t.tm_mon = 9;
  t.tm_mday = 15;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  const std::string line = FormatTimeLine(t);
  EXPECT_EQ(line, "---- 2001/10/15 09:05:03 -----------------------------------------");
  EXPECT_EQ(line.size(), 66u);
}

TEST_F(MarkWriter, AppendsMarkBytesAfterWhatTheFileHolds) {
  struct Row {
    const char* name;
    std::optional<std::string> before;  // nullopt: the file does not exist yet
    bool withTime;
    std::string after;
  };
  // The bytes at the start of the file decide the mark's encoding: after FF FE the blank mark is
  // 0D 00 0A 00, after FE FF it is 00 0D 00 0A, and otherwise it is plain 0D 0A. A last line
  // without an ending gets no extra one first, so "a" plus a blank mark is just "a\r\n".
  const Row rows[] = {
      {"blank mark after whole lines", "a\r\nb\r\n", false, "a\r\nb\r\n\r\n"},
      {"time mark in local time after whole lines", "a\r\n", true, "a\r\n" + kLineAtNow + "\r\n"},
      {"blank mark only ends an open last line", "a", false, "a\r\n"},
      {"time mark joins an open last line", "a", true, "a" + kLineAtNow + "\r\n"},
      {"missing file holds only the blank mark", std::nullopt, false, "\r\n"},
      {"missing file holds only the time mark", std::nullopt, true, kLineAtNow + "\r\n"},
      {"UTF-16LE log takes the time mark in UTF-16LE", "\xFF\xFE" + Utf16(kUtf16Le, "a\r\n"), true,
       "\xFF\xFE" + Utf16(kUtf16Le, "a\r\n" + kLineAtNow + "\r\n")},
      {"UTF-16BE log takes the blank mark in UTF-16BE", "\xFE\xFF" + Utf16(kUtf16Be, "a\r\n"), false,
       "\xFE\xFF" + Utf16(kUtf16Be, "a\r\n\r\n")},
      {"UTF-8 log with a byte-order mark takes the bytes as they are",
       "\xEF\xBB\xBF"
       "a\r\n",
       false,
       "\xEF\xBB\xBF"
       "a\r\n\r\n"},
  };
  int i = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = m_dir.path() / ("log" + std::to_string(i++) + ".txt");
    if (row.before) WriteBytes(path, *row.before);
    const MarkOutcome outcome = AppendMark(path.c_str(), row.withTime, kNow);
    EXPECT_EQ(outcome.failure, MarkOutcome::Failure::None);
    EXPECT_EQ(ReadBytes(path), row.after);
  }
}

TEST_F(MarkWriter, CreatesMissingFileWithModeLeftByUmask) {
  const fs::path path = m_dir.path() / "new.log";
  // The umask belongs to the whole process, so it is put back before the first assertion, which
  // could leave the test early. A file asked for with 0666 under 027 ends up as 0640.
  const mode_t saved = umask(027);
  const MarkOutcome outcome = AppendMark(path.c_str(), false, kNow);
  umask(saved);
  ASSERT_EQ(outcome.failure, MarkOutcome::Failure::None);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(MarkWriter, FailuresCarryTheirKindErrnoAndMessage) {
  const fs::path existing = m_dir.path() / "existing.log";
  WriteBytes(existing, "x\r\n");
  const fs::path inMissingFolder = m_dir.path() / "no-such-folder" / "a.log";
  const fs::path fifo = m_dir.path() / "pipe";
  // No reader holds this FIFO, so a plain blocking open for writing would hang the test rather
  // than fail it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path linkToNothing = m_dir.path() / "link.log";
  fs::create_symlink(m_dir.path() / "nothing.log", linkToNothing);
  const std::string noDevice = "Cannot write(open). 6 No such device or address";
  struct Row {
    const char* name;
    std::string path;
    MarkOutcome::Failure failure;
    int error;
    std::string message;
    bool full = false;  // the file may not grow (as on a full disk)
  };
  // ENOENT at open stays in the outcome but yields an empty message, which is how the silent rows
  // differ from success. The order matters too: the first row makes existing.log grow from 3 bytes
  // to 5 and then 73, before the last row limits it.
  const Row rows[] = {
      {"success shows nothing", existing.string(), MarkOutcome::Failure::None, 0, ""},
      {"no file chosen is silent", "", MarkOutcome::Failure::Open, ENOENT, ""},
      {"missing folder is silent", inMissingFolder.string(), MarkOutcome::Failure::Open, ENOENT, ""},
      {"a link to nothing is silent, its file not made", linkToNothing.string(), MarkOutcome::Failure::Open, ENOENT,
       ""},
      {"a folder cannot be opened for writing", m_dir.path().string(), MarkOutcome::Failure::Open, EISDIR,
       "Cannot write(open). 21 Is a directory"},
      {"a FIFO is not opened", fifo.string(), MarkOutcome::Failure::Open, ENXIO, noDevice},
      {"a device is not opened", "/dev/null", MarkOutcome::Failure::Open, ENXIO, noDevice},
      {"a file that may not grow is a write failure", existing.string(), MarkOutcome::Failure::Write, EFBIG,
       "Cannot write. 27 File too large", true},
  };
  for (const Row& row : rows) {
    for (bool withTime : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (withTime ? " (time mark)" : " (blank mark)"));
      std::optional<ScopedFileSizeLimit> full;
      // Taking the size at this moment leaves no room at all, so even the two bytes of a blank
      // mark must fail.
      if (row.full) full.emplace(fs::file_size(row.path));
      const MarkOutcome outcome = AppendMark(row.path.c_str(), withTime, kNow);
      full.reset();
      EXPECT_EQ(outcome.failure, row.failure);
      EXPECT_EQ(outcome.error, row.error);
      EXPECT_EQ(MarkFailureMessage(outcome), row.message);
    }
  }
  // Silence must not hide a side effect: neither the missing folder nor the link's target may have
  // been created by the rows above.
  EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
  EXPECT_FALSE(fs::exists(m_dir.path() / "nothing.log"));
}

TEST_F(MarkWriter, WriteFailureWithErrnoTwoIsStillShown) {
  // Only a failed open is silent on ENOENT; the same errno from a write still has to reach the
  // user.
  EXPECT_EQ(MarkFailureMessage({MarkOutcome::Failure::Write, ENOENT}), "Cannot write. 2 No such file or directory");
}

// The system's text comes in the locale's codeset, here EUC-JP; the message is UTF-8.
TEST_F(MarkWriter, ErrorTextUnderAnEucJpLocaleReadsAsJapanese) {
  // Copied into a string because a later setlocale call may overwrite the buffer that the returned
  // pointer refers to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "ja_JP.eucJP")) GTEST_SKIP() << "no ja_JP.eucJP locale (scripts/setup makes one)";
  const bool japanese = std::string(std::strerror(EACCES)) != "Permission denied";
  const std::string open = MarkFailureMessage({MarkOutcome::Failure::Open, EACCES});
  const std::string write = MarkFailureMessage({MarkOutcome::Failure::Write, ENOSPC});
  // Both messages are built before this point, while strerror still follows the Japanese locale.
  // Restoring comes before the skip and the checks, so no way out leaves the locale changed for
  // later tests.
  std::setlocale(LC_ALL, before.c_str());
  if (!japanese) GTEST_SKIP() << "the C library's Japanese messages are missing (Debian's libc-l10n)";
  EXPECT_EQ(open, "Cannot write(open). 13 許可がありません");
  EXPECT_EQ(write, "Cannot write. 28 デバイスに空き領域がありません");
}

// Root may write to any file, so the read-only case runs in a child that has dropped to nobody.
TEST_F(MarkWriter, ReadOnlyFileGivesAccessDeniedAndStaysUnchanged) {
  const fs::path path = m_dir.path() / "readonly.log";
  WriteBytes(path, "keep\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The child running as nobody needs search permission on the folder; without it, EACCES would
  // come from the folder and not from the file's own mode.
  ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // Groups go first, since after setuid the process no longer has the right to change them. A
    // run that is not root skips the drop, as file permissions already bind it.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const MarkOutcome outcome = AppendMark(path.c_str(), true, kNow);
    const int report[2] = {static_cast<int>(outcome.failure), outcome.error};
    // The result travels through the pipe because test expectations recorded in the child would
    // not reach the parent. _exit skips the destructors, so the child does not remove the folder
    // the parent still uses.
    _exit(write(fds[1], report, sizeof report) == sizeof report ? 0 : 3);
  }
  // With the parent's write end closed, the read below returns 0 if the child ends without
  // reporting, instead of blocking forever.
  close(fds[1]);
  int report[2] = {-1, -1};
  const ssize_t got = read(fds[0], report, sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child could not run as nobody";
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));

  const MarkOutcome outcome{static_cast<MarkOutcome::Failure>(report[0]), report[1]};
  EXPECT_EQ(outcome.failure, MarkOutcome::Failure::Open);
  EXPECT_EQ(outcome.error, EACCES);
  EXPECT_EQ(MarkFailureMessage(outcome), "Cannot write(open). 13 Permission denied");
  EXPECT_EQ(ReadBytes(path), "keep\r\n");
}

TEST_F(MarkWriter, ConcurrentAppendsNeverInterleaveOrLoseBytes) {
  const fs::path path = m_dir.path() / "shared.log";
  constexpr int kMarksEach = 2000;
  // The lines differ only in the seconds, 03 and 04, so they have equal length and each record
  // names its writer.
  const std::string lines[2] = {TimeLineAt(kNow) + "\r\n", TimeLineAt(kNow + 1) + "\r\n"};

  // Both writers wait on the gate until the parent closes it, so their appends overlap.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      // An inherited write end left open in a child would keep the gate's read from ever seeing
      // end of file.
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);
      for (int i = 0; i < kMarksEach; ++i)
        if (AppendMark(path.c_str(), true, kNow + w).failure != MarkOutcome::Failure::None) _exit(1);
      _exit(0);
    }
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const std::string all = ReadBytes(path);
  // 2 writers × 2000 marks × 68 bytes is 272000; an append that overwrote another would leave the
  // file shorter.
  ASSERT_EQ(all.size(), 2 * kMarksEach * lines[0].size());
  int counts[2] = {0, 0};
  // Stepping by one record length works because every mark has that length, so a torn mark shows
  // up as a record equal to neither line.
  for (size_t at = 0; at < all.size(); at += lines[0].size()) {
    const std::string record = all.substr(at, lines[0].size());
    if (record == lines[0])
      ++counts[0];
    else if (record == lines[1])
      ++counts[1];
    else
      FAIL() << "torn mark at byte " << at << ": " << record;
  }
  EXPECT_EQ(counts[0], kMarksEach);
  EXPECT_EQ(counts[1], kMarksEach);
}

}  // namespace
