// The main window with a settings file it cannot use: too large to read, read-only, in a folder
// that may not be written (also for root), or locked by another process. The program starts,
// switches files from the selector and shows them, and reports none of the failed writes. A new
// file that a killed writer left beside the settings file is gone after the next start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "resource.h"
#include "support/drop_events.h"
#include "support/file_access_checks.h"
#include "support/program_test.h"
#include "support/settings_lock.h"

namespace fs = std::filesystem;

namespace {

class SettingsWindowFaults : public ProgramTest {
 protected:
  void TearDown() override {
    chmod(fs::path(SettingsPath()).parent_path().c_str(), 0755);
    ProgramTest::TearDown();
  }

  TempDir m_files;
};

struct Fault {
  const char* name;
  // Makes the settings file unusable; the list it held, if the program can still read it.
  std::vector<std::string> (*apply)(const std::string& settings, const std::string& listed);
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

std::string ListOf(const std::string& listed) {
  return "[LVANE_FILES]\nFILE000=" + listed + "\nFILE001=__PUMEOF___\nCUR_FILE=" + listed + "\n";
}

const Fault kFaults[] = {
    {"TooLargeToRead",
     [](const std::string& settings, const std::string& listed) {
       WriteBytes(settings, ListOf(listed));
       truncate(settings.c_str(), off_t{8} << 30);  // a hole: no room taken
       return std::vector<std::string>{};
     }},
    {"ReadOnly",
     [](const std::string& settings, const std::string& listed) {
       WriteBytes(settings, ListOf(listed));
       chmod(settings.c_str(), 0444);
       return std::vector<std::string>{listed};
     }},
    {"FolderMayNotBeWritten",
     [](const std::string& settings, const std::string& listed) {
       WriteBytes(settings, ListOf(listed));
       chmod(fs::path(settings).parent_path().c_str(), 0555);
       return std::vector<std::string>{listed};
     }},
};

class UnusableSettings : public SettingsWindowFaults, public testing::WithParamInterface<Fault> {};

TEST_P(UnusableSettings, FilesStillSwitchAndNothingIsReported) {
  const std::string listed = m_files / "listed.log";
  const std::string other = m_files / "other.log";
  WriteBytes(listed, "listed\n");
  WriteBytes(other, "other\n");
  const std::vector<std::string> stored = GetParam().apply(SettingsPath(), listed);
  const auto sizeBefore = fs::file_size(SettingsPath());
  const std::string bytesBefore = sizeBefore < (1u << 20) ? SettingsBytes() : "";

  const ScopedFileAccessChecks checks;  // from here on, permissions bind this thread
  // The writer asks access(), which answers for root with its permitted powers all the same; the
  // read-only file then binds only users other than root (profile_file_tests covers it in a child).
  if (std::string(GetParam().name) == "ReadOnly" && access(SettingsPath().c_str(), W_OK) == 0)
    GTEST_SKIP() << "a read-only file binds no writer running as root";
  SetCommandLine({"lvane", other});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    std::vector<std::string> items = stored;
    items.push_back(other);
    EXPECT_EQ(Items(dialog), items);
    // Choose each item: CUR_FILE cannot be written, which is not reported.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      Selector(dialog).SetCurSel(i);
      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));
      EXPECT_EQ(ActiveModal(), AfxWidgetOf(&dialog)) << "no box opened";
      EXPECT_EQ(View(dialog).GetWindowText(), ReadBytes(items[i]).substr(0, ReadBytes(items[i]).size() - 1) + "\r\n");
    }
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(fs::file_size(SettingsPath()), sizeBefore);
  if (!bytesBefore.empty()) {
    EXPECT_EQ(SettingsBytes(), bytesBefore) << "the file stayed as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(SettingsWindowFaults, UnusableSettings, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A stalled instance or a backup tool holding the lock: each write gives up after a short wait,
// so a selector change and a drop come back, and the window goes on following its file.
TEST_F(SettingsWindowFaults, LockHeldByAnotherProcessNeitherFreezesTheWindowNorIsReported) {
  const std::string listed = m_files / "listed.log";
  const std::string other = m_files / "other.log";
  const std::string dropped = m_files / "dropped.log";
  WriteBytes(listed, "listed\n");
  WriteBytes(other, "other\n");
  WriteBytes(dropped, "dropped\n");
  WriteSettings("[LVANE_FILES]\nFILE000=" + listed + "\nFILE001=" + other +
                "\nFILE002=__PUMEOF___\nCUR_FILE=" + listed + "\n");
  const std::string before = SettingsBytes();
  LockHolder holder(SettingsPath() + ".lock");
  ASSERT_TRUE(holder.held());

  // Should the window's thread wait for the lock, it is let go after a generous while, so that
  // the test fails instead of hanging.
  std::promise<void> answered;
  std::future<void> answer = answered.get_future();
  std::future<bool> rescue = std::async(std::launch::async, [&] {
    if (answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return false;
    holder.Release();
    return true;
  });
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    Selector(dialog).SetCurSel(1);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));
    EXPECT_EQ(View(dialog).GetWindowText(), "other\r\n");
    QWidget* window = AfxWidgetOf(&dialog);
    EXPECT_TRUE(DropOnto(window, window, *FileUriList({dropped})).dropped);
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{dropped, listed, other}));
    answered.set_value();
    EXPECT_EQ(ActiveModal(), window) << "no box opened";
    EXPECT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == "dropped\r\n"; }));
    PressKey(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(rescue.get()) << "the window waited for the lock";
  EXPECT_EQ(SettingsBytes(), before) << "neither the choice nor the drop could be stored";
}

// A writer killed between naming its whole new file and the rename leaves it beside the settings
// file; the next start removes it, though nothing is written.
TEST_F(SettingsWindowFaults, NewFileLeftByAKilledWriteIsRemovedAtTheNextStart) {
  const std::string listed = m_files / "listed.log";
  WriteBytes(listed, "listed\n");
  WriteSettings(ListOf(listed));
  const std::string before = SettingsBytes();
  WriteBytes(SettingsPath() + ".tmp", ListOf(m_files / "newer.log"));
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_EQ(Items(dialog), std::vector<std::string>{listed});
    EXPECT_FALSE(fs::exists(SettingsPath() + ".tmp"));
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(SettingsBytes(), before);
}

}  // namespace
