// The main window following files that are not plain growing logs: a folder, a FIFO and devices
// (never opened), a file it may not read, a symlink loop, and a file that is replaced,
// truncated, deleted or turned into a folder while it is shown. No read may block or run without
// bound, and the window must keep answering.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_status.h"
#include "shared_state.h"
#include "support/file_access_checks.h"
#include "support/process_state.h"
#include "support/program_test.h"
#include "support/reference_snapshot.h"
#include "support/repeat.h"
#include "support/window_title.h"
#include "tail_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMissing[] = "ファイルが存在しません。";

// A read that blocks would hang the test rather than fail it: the alarm ends the process instead.
class HangGuard {
 public:
  HangGuard() { alarm(120); }
  ~HangGuard() { alarm(0); }
};

class FileKinds : public ProgramTest {
 protected:
  // Runs the main window on path; body gets the window after its first read and may tick it.
  void Follow(const std::string& path, const std::function<void(CTailDlg&)>& body) {
    SetCommandLine({"lvane", path});
    ResetSnapshotState();  // as at the start of the program
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      Tick(dialog);
      body(dialog);
      ExpectAnswersInput(dialog);
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }

  static void Tick(CTailDlg& dialog) {
    const HangGuard guard;
    dialog.SendMessage(WM_TIMER, 1);
  }

  // The window still takes real input: a key moves the caret in the text view.
  static void ExpectAnswersInput(CTailDlg& dialog) {
    QWidget* view = AfxWidgetOf(&View(dialog));
    view->setFocus();
    int start = -1, end = -1;
    static_cast<CEdit&>(View(dialog)).SetSel(0, 0);
    PressKey(view, Qt::Key_End, Qt::ControlModifier);
    static_cast<CEdit&>(View(dialog)).GetSel(&start, &end);
    EXPECT_EQ(start, end);
    if (!View(dialog).GetWindowText().empty()) {
      EXPECT_GT(end, 0) << "the key reached the view";
    }
  }

  TempDir m_files;
};

// ---- Files that are not regular files ----

TEST_F(FileKinds, FolderShowsTheMissingFileText) {
  const std::string path = m_files / "a-folder";
  fs::create_directory(path);
  Follow(path, [&](CTailDlg& dialog) {
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(0, path)) << "a folder has no size to show";
  });
}

// A FIFO is never opened: a writer waiting in its open for a reader goes on waiting, and what
// it then queues for its reader stays there, however often the window looks.
TEST_F(FileKinds, FifoShowsTheMissingFileTextAndIsLeftToItsWriterAndReader) {
  const std::string path = m_files / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(ready[0]);
    const bool told = write(ready[1], "r", 1) == 1;
    const int fd = open(path.c_str(), O_WRONLY);  // waits for a reader
    const bool wrote = fd >= 0 && write(fd, "queued\n", 7) == 7;
    _exit(told && wrote ? 0 : 1);
  }
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_TRUE(WaitFor([&] { return ProcessSleeps(writer); })) << "the writer waits in its open";

  int reader = -1;
  bool ended = false;
  Follow(path, [&](CTailDlg& dialog) {
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(0, path));
    EXPECT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer still waits for a reader";

    // Its reader comes: the writer queues its line and ends, the line waits in the FIFO.
    reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ended = true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer ended well, not of SIGPIPE";
    ResetSnapshotState();
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
  });
  if (!ended) {
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
  }
  char queued[16] = {};
  EXPECT_EQ(read(reader, queued, sizeof queued), 7);
  EXPECT_STREQ(queued, "queued\n") << "the line is still there for its reader";
  close(reader);
}

// A device is not opened: its open may do anything, and an endless one would never end a read.
TEST_F(FileKinds, DevicesShowTheMissingFileText) {
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    SCOPED_TRACE(device);
    Follow(device, [&](CTailDlg& dialog) {
      EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
      EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(0, device));
    });
  }
}

// Root passes over permission bits, so the read runs with those powers dropped.
TEST_F(FileKinds, FileWithoutReadPermissionShowsTheMissingFileText) {
  const std::string path = m_files / "secret.log";
  WriteBytes(path, "not for you\n");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const ScopedFileAccessChecks checks;
  if (const int fd = open(path.c_str(), O_RDONLY); fd >= 0) {
    close(fd);
    GTEST_SKIP() << "permissions do not bind here";
  }
  Follow(path, [&](CTailDlg& dialog) {
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(12, path)) << "the status call still sees the size";
  });
}

TEST_F(FileKinds, SymlinkLoopShowsTheMissingFileText) {
  const std::string path = m_files / "loop-a";
  fs::create_symlink(m_files / "loop-b", path);
  fs::create_symlink(path, m_files / "loop-b");
  Follow(path, [&](CTailDlg& dialog) {
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(0, path));
  });
}

// ---- A file that changes kind or identity while it is shown ----

struct Change {
  const char* name;
  void (*apply)(const std::string& path, const TempDir& files);
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"ReplacedByRename",
     [](const std::string& path, const TempDir& files) {
       WriteBytes(files / "new.log", "the new file\n");
       fs::rename(files / "new.log", path);
     }},
    {"RotatedAwayAndCreatedAnew",
     [](const std::string& path, const TempDir& files) {
       fs::rename(path, files / "old.log.1");
       WriteBytes(path, "after rotation\n");
     }},
    {"TruncatedToNothing", [](const std::string& path, const TempDir&) { fs::resize_file(path, 0); }},
    {"TruncatedInsideALine", [](const std::string& path, const TempDir&) { fs::resize_file(path, 7); }},
    {"DeletedAndCreatedAnewWithTheSameSize",
     [](const std::string& path, const TempDir&) {
       const std::string before = ReadBytes(path);
       fs::remove(path);
       WriteBytes(path, std::string(before.size() - 1, 'n') + "\n");
     }},
    {"Deleted", [](const std::string& path, const TempDir&) { fs::remove(path); }},
    {"TurnedIntoAFolder",
     [](const std::string& path, const TempDir&) {
       fs::remove(path);
       fs::create_directory(path);
     }},
    {"TurnedIntoAFifo",
     [](const std::string& path, const TempDir&) {
       fs::remove(path);
       mkfifo(path.c_str(), 0600);
     }},
    {"TurnedIntoALinkToAnEndlessDevice",
     [](const std::string& path, const TempDir&) {
       fs::remove(path);
       fs::create_symlink("/dev/zero", path);
     }},
};

class FileChanges : public FileKinds, public testing::WithParamInterface<Change> {};

TEST_P(FileChanges, NextTickShowsWhatThePathHoldsNow) {
  const std::string path = m_files / "followed.log";
  WriteBytes(path, "first line\nsecond line\n");
  Follow(path, [&](CTailDlg& dialog) {
    ASSERT_EQ(View(dialog).GetWindowText(), "first line\r\nsecond line\r\n");
    GetParam().apply(path, m_files);
    Tick(dialog);
    // Anything but a regular file shows as missing.
    EXPECT_EQ(View(dialog).GetWindowText(), fs::is_regular_file(path) ? SnapshotOf(path) : kMissing);
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(QueryFileStatus(path.c_str()).size, path));

    // Afterwards a plain file again, which the next tick shows.
    fs::remove_all(path);
    WriteBytes(path, "plain again\n");
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "plain again\r\n");
  });
}

INSTANTIATE_TEST_SUITE_P(TailView, FileChanges, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
