// The mark buttons under faults the plain cases leave out: a FIFO as the current file, a
// read-only file also for root, a folder that disappears or turns into a file while the window
// runs, and several processes appending to the file while marks go in, none of whose bytes may
// be lost or overwritten.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mark_writer.h"
#include "resource.h"
#include "support/file_access_checks.h"
#include "support/program_test.h"

namespace fs = std::filesystem;

namespace {

std::string OpenFailure(int error) {
  return "Cannot write(open). " + std::to_string(error) + " " + std::strerror(error);
}

class MarkFaults : public ProgramTest {
 protected:
  // Runs the main window on path; body runs inside its loop.
  void WithWindowOn(const std::string& path, const std::function<void(CTailDlg&)>& body) {
    SetCommandLine({"lvane", path});
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      body(dialog);
      dialog.EndDialog(IDOK);
    });
  }

  static QPushButton* Button(CTailDlg& dialog, int id) {
    return qobject_cast<QPushButton*>(AfxWidgetOf(&dialog.GetDlgItem(id)));
  }

  // Clicks the button and gives the texts of the boxes that opened meanwhile, each answered OK.
  // An alarm turns a click that never returns into a failure instead of a hang.
  static std::vector<std::string> Press(CTailDlg& dialog, int id) {
    std::vector<std::string> texts;
    QWidget* main = AfxWidgetOf(&dialog);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(ActiveModal());
      if (!box || box == main || !box->isVisible()) return;
      texts.push_back(box->text().toStdString());
      Click(box->button(QMessageBox::Ok));
    });
    poll.start(10);
    alarm(120);
    Click(Button(dialog, id));
    alarm(0);
    return texts;
  }

  TempDir m_files;
};

// A FIFO is never opened, with a reader or without: the reader gets no mark, and is not let go.
TEST_F(MarkFaults, FifoIsReportedAndLeftAlone) {
  const std::string path = m_files / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (const bool withReader : {false, true}) {
    SCOPED_TRACE(withReader ? "with a reader" : "without a reader");
    const int reader = withReader ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    WithWindowOn(path, [&](CTailDlg& dialog) {
      for (int id : {IDC_NEWLINE, IDC_TIMESTAMP}) {
        EXPECT_EQ(Press(dialog, id), std::vector<std::string>{OpenFailure(ENXIO)});
      }
    });
    if (withReader) {
      char got[8];
      EXPECT_EQ(read(reader, got, sizeof got), 0) << "no writer ever came";
      close(reader);
    }
  }
}

// Root writes any file; with the powers that pass over permission bits dropped, it may not.
TEST_F(MarkFaults, ReadOnlyFileIsReportedAndKeptAlsoForRoot) {
  const std::string path = m_files / "readonly.log";
  WriteBytes(path, "keep\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const ScopedFileAccessChecks checks;
  if (const int fd = open(path.c_str(), O_WRONLY); fd >= 0) {
    close(fd);
    GTEST_SKIP() << "permissions do not bind here";
  }
  WithWindowOn(path, [&](CTailDlg& dialog) {
    for (int id : {IDC_NEWLINE, IDC_TIMESTAMP}) {
      EXPECT_EQ(Press(dialog, id), std::vector<std::string>{OpenFailure(EACCES)});
    }
  });
  EXPECT_EQ(ReadBytes(path), "keep\r\n");
}

// The file's folder changes while the window shows the file.
TEST_F(MarkFaults, FolderThatDisappearsOrChangesIsHandledAsItIsNow) {
  struct Row {
    const char* name;
    std::function<void(const fs::path& folder)> change;
    std::optional<std::string> box;  // none: nothing is shown
    bool fileAfter;                  // the mark went into a file at the path
  };
  const Row rows[] = {
      {"folder removed: nothing shown, nothing created", [](const fs::path& folder) { fs::remove_all(folder); },
       std::nullopt, false},
      {"folder replaced by a file: not a directory",
       [](const fs::path& folder) {
         fs::remove_all(folder);
         WriteBytes(folder.string(), "a file now\n");
       },
       OpenFailure(ENOTDIR), false},
      {"folder removed and made anew: the file is created with the mark",
       [](const fs::path& folder) {
         fs::remove_all(folder);
         fs::create_directory(folder);
       },
       std::nullopt, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = m_files.path() / "logs";
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string path = (folder / "a.log").string();
    WriteBytes(path, "shown\n");
    WithWindowOn(path, [&](CTailDlg& dialog) {
      ASSERT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == "shown\r\n"; }));
      row.change(folder);
      const std::vector<std::string> boxes = Press(dialog, IDC_NEWLINE);
      EXPECT_EQ(boxes, row.box ? std::vector<std::string>{*row.box} : std::vector<std::string>{});
    });
    EXPECT_EQ(fs::is_regular_file(path), row.fileAfter);
    if (row.fileAfter) {
      EXPECT_EQ(ReadBytes(path), "\r\n");
    }
  }
}

// ---- Several writers at once ----

// One record of a writer process: "L<writer>:<number>:<length>:" and that many letters, then LF.
std::string Record(int writer, int number) {
  const std::size_t length = static_cast<std::size_t>(number * 7919 % 70000);  // past a pipe's atomic size
  return "L" + std::to_string(writer) + ":" + std::to_string(number) + ":" + std::to_string(length) + ":" +
         std::string(length, static_cast<char>('a' + (writer + number) % 26)) + "\n";
}

constexpr int kWriters = 3;
constexpr int kRecordsEach = 300;
constexpr int kMarkerProcesses = 2;
constexpr int kMarksEach = 500;

// A writer process: its records, each in one appending write(), made before the fork so that the
// child only makes system calls.
[[noreturn]] void AppendRecords(const std::string& path, const std::vector<std::string>& records, int gate) {
  char byte;
  (void)!read(gate, &byte, 1);
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  for (const std::string& record : records) {
    if (fd < 0 || write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) _exit(1);
  }
  _exit(close(fd) == 0 ? 0 : 1);
}

[[noreturn]] void AppendBlankMarks(const std::string& path, int gate) {
  char byte;
  (void)!read(gate, &byte, 1);
  for (int i = 0; i < kMarksEach; ++i) {
    if (AppendMark(path.c_str(), false, 0).failure != MarkOutcome::Failure::None) _exit(1);
  }
  _exit(0);
}

TEST_F(MarkFaults, MarksAmongOtherWritersLoseAndOverwriteNoByte) {
  if (const char* tz = std::getenv("TZ"); tz == nullptr) setenv("TZ", "UTC", 1);
  const std::string path = m_files / "shared.log";
  WriteBytes(path, "");
  std::vector<std::vector<std::string>> records(kWriters);
  for (int w = 0; w < kWriters; ++w)
    for (int n = 0; n < kRecordsEach; ++n) records[w].push_back(Record(w, n));

  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters + kMarkerProcesses; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(gate[1]);
      if (w < kWriters) AppendRecords(path, records[w], gate[0]);
      AppendBlankMarks(path, gate[0]);
    }
    children.push_back(pid);
  }
  close(gate[0]);

  int windowBlank = 0;
  int windowTime = 0;
  WithWindowOn(path, [&](CTailDlg& dialog) {
    close(gate[1]);  // all go at once, and the window's buttons with them
    for (int i = 0; i < 200; ++i) {
      const bool time = i % 2 == 1;
      EXPECT_TRUE(Press(dialog, time ? IDC_TIMESTAMP : IDC_NEWLINE).empty());
      ++(time ? windowTime : windowBlank);
    }
  });
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // Read the file back record by record: every byte belongs to a whole record or mark.
  const std::string all = ReadBytes(path);
  std::vector<int> next(kWriters, 0);
  int blank = 0;
  int timeLines = 0;
  std::size_t at = 0;
  while (at < all.size()) {
    if (all.compare(at, 2, "\r\n") == 0) {
      ++blank;
      at += 2;
    } else if (all.compare(at, 5, "---- ") == 0 && all.size() - at >= 68 && all.compare(at + 66, 2, "\r\n") == 0 &&
               all.compare(at + 25, 41, std::string(41, '-')) == 0) {
      ++timeLines;
      at += 68;
    } else if (all[at] == 'L' && all.size() - at > 2 && all[at + 1] - '0' < kWriters) {
      const int w = all[at + 1] - '0';
      ASSERT_LT(next[w], kRecordsEach) << "writer " << w << " has more records than it wrote";
      const std::string& expected = records[w][next[w]];
      ASSERT_EQ(all.compare(at, expected.size(), expected), 0)
          << "record " << next[w] << " of writer " << w << " is torn or out of order at byte " << at;
      ++next[w];
      at += expected.size();
    } else {
      FAIL() << "bytes of no record at " << at << ": " << all.substr(at, 40);
    }
  }
  EXPECT_EQ(next, std::vector<int>(kWriters, kRecordsEach)) << "every record of every writer";
  EXPECT_EQ(blank, kMarkerProcesses * kMarksEach + windowBlank);
  EXPECT_EQ(timeLines, windowTime);
}

}  // namespace
