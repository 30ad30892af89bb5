// The main window's mark buttons: real clicks on "改行" and "時刻", the bytes they leave in the
// current file, the warning box of a failed mark, and the refresh that shows the mark.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resource.h"
#include "support/file_size_limit.h"
#include "support/program_test.h"
#include "support/time_line.h"
#include "support/time_zone.h"

namespace fs = std::filesystem;

namespace {

// What a test saw of a message box while it was open.
struct SeenBox {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* parent = nullptr;
  bool modal = false;
  bool ownerTakesInput = true;
};

// True when this process holds a descriptor open on path.
bool HoldsOpen(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (error) return false;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", error))
    if (fs::read_symlink(fd.path(), error) == target) return true;
  return false;
}

// Ends the main window when a test body leaves, also through a failed assertion.
struct EndsOnExit {
  CTailDlg& dialog;
  ~EndsOnExit() { dialog.EndDialog(IDOK); }
};

class MarkButtons : public ProgramTest {
 protected:
  ScopedTimeZone m_zone{"JST-9"};

  static QPushButton* Button(CTailDlg& dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(AfxWidgetOf(&dialog.GetDlgItem(id)));
    EXPECT_NE(button, nullptr);
    return button;
  }
  static QPushButton* NewlineButton(CTailDlg& dialog) {
    QPushButton* button = Button(dialog, IDC_NEWLINE);
    EXPECT_EQ(button->text().toStdString(), "改行");
    return button;
  }
  static QPushButton* TimestampButton(CTailDlg& dialog) {
    QPushButton* button = Button(dialog, IDC_TIMESTAMP);
    EXPECT_EQ(button->text().toStdString(), "時刻");
    return button;
  }

  // Clicks button and records every box that opens meanwhile; whileOpen runs inside the box's
  // loop before the box's OK button is clicked.
  static std::vector<SeenBox> ClickRecordingBoxes(CTailDlg& dialog, QPushButton* button,
                                                  const std::function<void()>& whileOpen = {}) {
    std::vector<SeenBox> seen;
    QWidget* main = AfxWidgetOf(&dialog);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(ActiveModal());
      if (!box || box == main || !box->isVisible()) return;
      poll.stop();
      seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(), box->standardButtons(),
                      box->parentWidget(), box->isModal(), dialog.IsWindowEnabled() != FALSE});
      if (whileOpen) whileOpen();
      if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        Click(ok);
      else
        box->close();
      poll.start();
    });
    poll.start(10);
    Click(button);
    poll.stop();
    return seen;
  }

  TempDir m_files;
};

TEST_F(MarkButtons, ClicksAppendTheirMarkToTheCurrentFileAndCloseIt) {
  struct Row {
    const char* name;
    std::optional<std::string> before;  // nullopt: the file does not exist yet
    bool time;                          // the "時刻" button, else "改行"
  };
  const Row rows[] = {
      {"blank mark after whole lines", "a\r\nb\r\n", false},
      {"blank mark only ends an open last line", "a", false},
      {"time mark after whole lines", "a\r\n", true},
      {"time mark joins an open last line", "a", true},
      {"missing file is created holding only the blank mark", std::nullopt, false},
      {"missing file is created holding only the time mark", std::nullopt, true},
  };
  int i = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = m_files / ("log" + std::to_string(i++) + ".txt");
    if (row.before) WriteBytes(path, *row.before);
    SetCommandLine({"lvane", path});
    CTailDlg dialog;
    std::time_t pressedFrom = 0, pressedTo = 0;
    RunMainWindow(dialog, [&] {
      EndsOnExit end{dialog};
      QPushButton* button = row.time ? TimestampButton(dialog) : NewlineButton(dialog);
      pressedFrom = std::time(nullptr);
      EXPECT_TRUE(ClickRecordingBoxes(dialog, button).empty());
      pressedTo = std::time(nullptr);
      EXPECT_FALSE(HoldsOpen(path));
    });

    const std::string prefix = row.before.value_or("");
    const std::string after = ReadBytes(path);
    if (!row.time) {
      EXPECT_EQ(after, prefix + "\r\n");
      continue;
    }
    // The clock may tick over a second during the click.
    bool matched = false;
    for (std::time_t t = pressedFrom; t <= pressedTo; ++t)
      matched = matched || after == prefix + TimeLineAt(t) + "\r\n";
    EXPECT_TRUE(matched) << "file holds: " << after << "\nexpected: " << prefix << TimeLineAt(pressedFrom) << "\r\n";
  }
}

TEST_F(MarkButtons, NoFileOrMissingFolderShowsNothingAndCreatesNothing) {
  const std::string inMissingFolder = m_files / "no-such-folder/a.log";
  for (const std::string& path : {std::string(), inMissingFolder}) {
    for (bool time : {false, true}) {
      SCOPED_TRACE((path.empty() ? "no file chosen" : "missing folder") + std::string(time ? ", 時刻" : ", 改行"));
      SetCommandLine(path.empty() ? std::vector<std::string>{"lvane"} : std::vector<std::string>{"lvane", path});
      CTailDlg dialog;
      RunMainWindow(dialog, [&] {
        EndsOnExit end{dialog};
        EXPECT_TRUE(ClickRecordingBoxes(dialog, time ? TimestampButton(dialog) : NewlineButton(dialog)).empty());
      });
      EXPECT_TRUE(fs::is_empty(m_files.path()));
    }
  }
}

TEST_F(MarkButtons, FailureShowsItsErrorInAWarningBoxOwnedByTheMainWindow) {
  const std::string folder = m_files / "folder";
  fs::create_directory(folder);
  const std::string readOnly = m_files / "readonly.log";
  WriteBytes(readOnly, "keep\r\n");
  chmod(readOnly.c_str(), 0444);
  const std::string full = m_files / "full.log";
  WriteBytes(full, "full\r\n");
  // Root may write to any file: there the read-only row cannot fail, so it is left out.
  const bool readOnlyBinds = access(readOnly.c_str(), W_OK) != 0 && errno == EACCES;

  struct Row {
    const char* name;
    std::string path;
    std::string message;
  };
  std::vector<Row> rows = {
      {"a folder cannot be opened for writing", folder, "Cannot write(open). 21 " + std::string(std::strerror(EISDIR))},
      {"a file that may not grow fails the write", full, "Cannot write. 27 " + std::string(std::strerror(EFBIG))},
  };
  if (readOnlyBinds)
    rows.push_back({"a read-only file cannot be opened for writing", readOnly,
                    "Cannot write(open). 13 " + std::string(std::strerror(EACCES))});

  for (const Row& row : rows) {
    for (bool time : {false, true}) {
      SCOPED_TRACE(row.name + std::string(time ? ", 時刻" : ", 改行"));
      SetCommandLine({"lvane", row.path});
      CTailDlg dialog;
      RunMainWindow(dialog, [&] {
        EndsOnExit end{dialog};
        std::optional<ScopedFileSizeLimit> limit;
        if (row.path == full) limit.emplace(fs::file_size(full));
        const std::vector<SeenBox> boxes =
            ClickRecordingBoxes(dialog, time ? TimestampButton(dialog) : NewlineButton(dialog));
        limit.reset();
        ASSERT_EQ(boxes.size(), 1u);
        const SeenBox& box = boxes[0];
        EXPECT_EQ(box.text, row.message);
        EXPECT_EQ(box.caption, "Lorvane");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.parent, AfxWidgetOf(&dialog));
        EXPECT_TRUE(box.modal);
        EXPECT_FALSE(box.ownerTakesInput);
        EXPECT_TRUE(dialog.IsWindowEnabled());
      });
    }
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(ReadBytes(readOnly), "keep\r\n");
  EXPECT_EQ(ReadBytes(full), "full\r\n");
}

TEST_F(MarkButtons, ViewShowsTheMarkAtTheNextTickThatSeesTheChange) {
  const std::string path = m_files / "grows.log";
  WriteBytes(path, "first\r\n");
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EndsOnExit end{dialog};
    ASSERT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == "first\r\n"; }));
    // Another program writes after the view's snapshot: the mark goes after its bytes.
    AppendBytes(path, "second");
    ClickRecordingBoxes(dialog, NewlineButton(dialog));
    EXPECT_EQ(ReadBytes(path), "first\r\nsecond\r\n");
    // The click itself leaves the view and the title alone; the refresh brings the mark.
    EXPECT_EQ(View(dialog).GetWindowText(), "first\r\n");
    EXPECT_NE(dialog.GetWindowText().find("(7byte)"), std::string::npos);
    EXPECT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == "first\r\nsecond\r\n"; }));
    EXPECT_NE(dialog.GetWindowText().find("(15byte)"), std::string::npos);
  });
}

TEST_F(MarkButtons, RefreshGoesOnBehindTheFailureBox) {
  const std::string path = m_files / "was-a-folder";
  fs::create_directory(path);
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EndsOnExit end{dialog};
    const std::vector<SeenBox> boxes = ClickRecordingBoxes(dialog, TimestampButton(dialog), [&] {
      // While the box waits, the folder gives way to a file that the next tick must show.
      fs::remove(path);
      WriteBytes(path, "written meanwhile\r\n");
      EXPECT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == "written meanwhile\r\n"; }));
    });
    EXPECT_EQ(boxes.size(), 1u);
  });
  EXPECT_EQ(ReadBytes(path), "written meanwhile\r\n");
}

}  // namespace
