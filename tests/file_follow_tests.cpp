// Following the current file at once: a change notification runs the tick's change test and read,
// with no tick; growth, truncation, rotation, deletion and a folder that appears later are all
// seen; reads are spaced while writes keep coming; where the system gives no notifications the
// timer alone follows the file, with no message.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "resource.h"
#include "shared_state.h"
#include "support/program_test.h"
#include "support/reference_snapshot.h"

namespace {

constexpr char kMissing[] = "ファイルが存在しません。";
// Longer than the spacing of reads while writes keep coming (500 ms): the next change after it is
// read at once. Waiting longer on a slow machine changes nothing.
constexpr int kQuietSpellMs = 600;

class FileFollow : public ProgramTest {
 protected:
  void TearDown() override {
    AfxFailInotifyInitForTesting(false);
    AfxFailInotifyAddWatchForTesting(false);
    ProgramTest::TearDown();
  }

  // Runs the main window on path with its timer stopped after the first read, so that only
  // notifications can show what follows; body runs after a quiet spell.
  void RunWithoutTicks(const std::string& path, const std::function<void(CTailDlg&)>& body) {
    SetCommandLine({"lvane", path});
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      dialog.KillTimer(1);
      dialog.SendMessage(WM_TIMER, 1);  // the first read, and the notifications asked for
      ProcessEventsFor(kQuietSpellMs);
      body(dialog);
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }

  static std::string Shown(CTailDlg& dialog) { return View(dialog).GetWindowText(); }

  // Waits for the view to show `text`; a failure names what it shows instead.
  static void ExpectShows(CTailDlg& dialog, const std::string& text) {
    EXPECT_TRUE(WaitFor([&] { return Shown(dialog) == text; }, 10000)) << "shown: " << Shown(dialog);
  }

  TempDir m_files;
};

// One change to the file or its folder, and what the view then shows.
struct Step {
  void (*change)(const std::string& path);
  const char* shown;
};

struct FollowCase {
  const char* name;
  const char* relativePath;
  const char* initialBytes;  // nullptr: the file does not exist at the start
  std::vector<Step> steps;
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

void Append(const std::string& path) { AppendBytes(path, "two\n"); }

const FollowCase kFollowCases[] = {
    {"Append", "a.log", "one\n", {{Append, "one\r\ntwo\r\n"}}},
    {"RenameOverTheFile",
     "a.log",
     "old\n",
     {{[](const std::string& path) {
         WriteBytes(path + ".new", "new\n");
         std::filesystem::rename(path + ".new", path);
       },
       "new\r\n"},
      {Append, "new\r\ntwo\r\n"}}},
    {"DeletionAndRecreation",
     "a.log",
     "old\n",
     {{[](const std::string& path) { std::filesystem::remove(path); }, kMissing},
      {[](const std::string& path) { WriteBytes(path, "anew\n"); }, "anew\r\n"},
      {Append, "anew\r\ntwo\r\n"}}},
    {"Truncation",
     "a.log",
     "first\nsecond\n",
     {{[](const std::string& path) { std::filesystem::resize_file(path, 6); }, "first\r\n"}}},
    {"FileAppearsLater", "a.log", nullptr, {{[](const std::string& path) { WriteBytes(path, "here\n"); }, "here\r\n"}}},
    {"FolderAppearsLater",
     "later/logs/a.log",
     nullptr,
     {{[](const std::string& path) {
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         WriteBytes(path, "here\n");
       },
       "here\r\n"}}},
    {"PathThatIsNotUtf8", "\xFF\xFE/\x83\x8D\x83\x4F.log", "one\n", {{Append, "one\r\ntwo\r\n"}}},
};

class FileFollowCases : public FileFollow, public testing::WithParamInterface<FollowCase> {};

TEST_P(FileFollowCases, EachChangeShowsWithoutATick) {
  const FollowCase& c = GetParam();
  const std::string path = m_files / c.relativePath;
  if (c.initialBytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, c.initialBytes);
  }
  RunWithoutTicks(path, [&](CTailDlg& dialog) {
    ASSERT_EQ(Shown(dialog), c.initialBytes ? SnapshotOf(path) : kMissing);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.shown);
      step.change(path);
      ExpectShows(dialog, step.shown);
      ProcessEventsFor(kQuietSpellMs);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(FileFollow, FileFollowCases, testing::ValuesIn(kFollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A switch that leaves the read to the next tick, as a drop does, is followed from the next
// notification on: the old file's last one reads the new file and moves the watch to it.
TEST_F(FileFollow, NotificationAfterASwitchMovesTheWatchToTheNewFile) {
  const std::string first = m_files / "a.log";
  const std::string second = m_files / "b.log";
  WriteBytes(first, "a\n");
  WriteBytes(second, "b\n");
  RunWithoutTicks(first, [&](CTailDlg& dialog) {
    ASSERT_TRUE(SetCurFile(second.c_str()));
    ResetSnapshotState();
    AppendBytes(first, "more\n");
    ExpectShows(dialog, "b\r\n");
    ProcessEventsFor(kQuietSpellMs);
    AppendBytes(second, "more\n");
    ExpectShows(dialog, "b\r\nmore\r\n");
  });
}

// While writes keep coming, the first is read at once and the rest wait for the tick, which
// shows the end of them all.
TEST_F(FileFollow, BurstOfThousandsOfWritesGivesABoundedNumberOfReads) {
  const std::string path = m_files / "a.log";
  WriteBytes(path, "start\n");
  RunWithoutTicks(path, [&](CTailDlg& dialog) {
    // Each read shows a larger size in the title.
    int reads = 0;
    QObject::connect(AfxWidgetOf(&dialog), &QWidget::windowTitleChanged, [&] { ++reads; });
    for (int n = 0; n < 5000; ++n) {
      AppendBytes(path, "line " + std::to_string(n) + "\n");
      if (n % 50 == 0) QCoreApplication::processEvents();
    }
    ProcessEventsFor(50);
    dialog.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(Shown(dialog), SnapshotOf(path));
    EXPECT_GE(reads, 1);
    EXPECT_LE(reads, 2) << "one at the first write, one at the tick";
  });
}

// Where inotify cannot be had, or the file and its folder cannot be watched, the view follows
// the file at each tick as it always did, and nothing tells the user.
class FileFollowWithoutInotify : public FileFollow, public testing::WithParamInterface<void (*)(bool)> {};

TEST_P(FileFollowWithoutInotify, TimerAloneFollowsTheFileSilently) {
  GetParam()(true);
  const std::string path = m_files / "a.log";
  WriteBytes(path, "one\n");
  RunWithoutTicks(path, [&](CTailDlg& dialog) {
    ASSERT_EQ(Shown(dialog), "one\r\n");
    Append(path);
    ProcessEventsFor(kQuietSpellMs);
    EXPECT_EQ(Shown(dialog), "one\r\n") << "no notification came";
    EXPECT_EQ(ActiveModal(), AfxWidgetOf(&dialog)) << "no message box";
    dialog.SetTimer(1, 500);
    ExpectShows(dialog, "one\r\ntwo\r\n");
    EXPECT_EQ(ActiveModal(), AfxWidgetOf(&dialog)) << "no message box";
  });
}

INSTANTIATE_TEST_SUITE_P(FileFollow, FileFollowWithoutInotify,
                         testing::Values(&AfxFailInotifyInitForTesting, &AfxFailInotifyAddWatchForTesting),
                         [](const auto& info) { return info.index == 0 ? "InitFails" : "AddWatchFails"; });

}  // namespace
