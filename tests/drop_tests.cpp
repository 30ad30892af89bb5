// Files dropped onto the main window: what the toolkit's drops deliver, how the handler adds,
// stores and selects the names, and what the next refresh tick then shows.
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/inotify.h>

#include <gmock/gmock.h>

#include "drop_handle.h"
#include "platform/profile_file.h"
#include "resource.h"
#include "shared_state.h"
#include "support/drop_events.h"
#include "support/folder_events.h"
#include "support/program_test.h"
#include "support/window_title.h"
#include "watch_list_profile.h"

namespace fs = std::filesystem;

namespace {

// Closes the stored list under the number after the last entry. New names start at that number,
// overwriting the marker, and the marker moves behind them.
constexpr char kEnd[] = "__PUMEOF___";

class DroppedFiles : public ProgramTest {
 protected:
  // A file of ours with one line in it, named name.
  std::string LogFile(const std::string& name, const std::string& line) {
    std::string path = m_files / name;
    // The line break counts in the file's size: "alpha" makes 6 bytes, and 6 is what the title
    // then shows.
    WriteBytes(path, line + "\n");
    return path;
  }

  // Drops the files at the centre of the window.
  DropOutcome Drop(CTailDlg& dialog, const std::vector<std::string>& paths) {
    QWidget* window = AfxWidgetOf(&dialog);
    return DropOnto(window, window, *FileUriList(paths));
  }

  std::string SelectedText(CTailDlg& dialog) {
    const int item = Selector(dialog).GetCurSel();
    char text[4096] = "";
    // Without a selection GetCurSel is negative and the text stays empty, so a comparison with a
    // path fails instead of reading an item that is not there.
    if (item >= 0) Selector(dialog).GetLBText(item, text, sizeof text);
    return text;
  }

  // The state in which the next tick reads the current file even if it has not changed. A drop
  // that makes a file current must leave it so, and a drop that changes nothing must not.
  static bool SnapshotReset() { return g_lastMtime == kNoSnapshotTime && g_lastSize == 0; }

  // Waits for the refresh to show path's one line and its size in the title.
  bool ShowsAtNextTick(CTailDlg& dialog, const std::string& path, const std::string& line) {
    // The file ends its line with a bare line feed, while the view shows a carriage return and
    // line feed. So "alpha" is awaited as 7 characters in the view but as 6 bytes in the title,
    // hence the size + 1 below.
    const std::string view = line + "\r\n";
    const std::string title = MainWindowTitle(static_cast<std::int64_t>(line.size() + 1), path);
    // View and title have to match in the same check, so a title left over from another file does
    // not pass.
    return WaitFor([&] { return View(dialog).GetWindowText() == view && dialog.GetWindowText() == title; });
  }

  // Escape ends the main window's loop. A body that leaves this out keeps RunMainWindow from
  // returning, and the checks of the settings after it are not reached.
  static void End(CTailDlg& dialog) { PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape); }

  TempDir m_files;
};

// ---- What the window's drops deliver ----

struct DeliveredNameRow {
  const char* what;
  std::string name;
};

// Lets a failing test print the row's short name; without it the test framework would dump the
// bytes of the struct.
void PrintTo(const DeliveredNameRow& row, std::ostream* out) { *out << row.what; }

class DroppedName : public DroppedFiles, public ::testing::WithParamInterface<DeliveredNameRow> {};

TEST_P(DroppedName, ArrivesByteForByteAsCurrentAndStoredFile) {
  // No file is created under this name: listing, storing and selecting it take the name alone.
  const std::string path = m_files / GetParam().name;
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    const DropOutcome outcome = Drop(dialog, {path});
    EXPECT_TRUE(outcome.dropped);
    // Made a std::string so that the characters are compared, not the addresses.
    EXPECT_EQ(std::string(g_curFile), path);
    EXPECT_EQ(Items(dialog), std::vector<std::string>{path});
    End(dialog);
  });
  // The test writes no settings beforehand, so this first drop creates the section, the entry and
  // the end marker. There is no CUR_FILE line, since a drop does not store the current file.
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=" + path + "\nFILE001=" + kEnd + "\n");
}

// The names strain different steps of the way. Blanks and the signs % # ? ; have a meaning in a
// URL or must be escaped there, a=b puts a second equals sign into the settings line, and bytes
// that are not UTF-8 would be replaced if the name passed through a QString as UTF-8. The
// generator below takes the test names from what, so these must stay unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Names, DroppedName,
                         ::testing::Values(DeliveredNameRow{"Plain", "a.log"},
                                           DeliveredNameRow{"JapaneseAndBlanks", "ログ 一覧.txt"},
                                           DeliveredNameRow{"UrlSigns", "100% #1?;a=b.log"},
                                           DeliveredNameRow{"NotUtf8", "\xff\xfe \x82\xa0\x83\x8d.log"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DroppedFiles, QtFileUrlsArriveAsTheirLocalNames) {
  const std::string path = m_files / "ログ 100%.log";
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    QMimeData data;
    // Here Qt writes the URL list instead of the test's own helper, so the escaping is the one
    // other Qt programs send: the % in the name travels as %25 and has to come back as a single
    // sign.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* window = AfxWidgetOf(&dialog);
    EXPECT_TRUE(DropOnto(window, window, data).dropped);
    EXPECT_EQ(std::string(g_curFile), path);
    End(dialog);
  });
}

TEST_F(DroppedFiles, NamesThatAreNotLocalFilesAreIgnored) {
  const std::string local = m_files / "local.log";
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    QWidget* window = AfxWidgetOf(&dialog);
    // Three ways of not being a local file: another scheme, a file URL naming another host, and a
    // file URL without a path.
    const auto foreign = UriList({"https://example.org/a.log", "file://elsewhere.example/srv/b.log", "file:"});
    const DropOutcome refused = DropOnto(window, window, *foreign);
    EXPECT_FALSE(refused.entered) << "nothing to take: the drag is refused";
    EXPECT_FALSE(refused.dropped);

    // One usable name is enough for the drop to be taken, and the foreign ones are then skipped.
    // The host localhost means this machine, so the last URL counts as local and yields the name
    // ending in .2.
    const auto mixed = UriList({"https://example.org/a.log", FileUrl(local), "file://elsewhere.example/srv/b.log",
                                "file://localhost" + local + ".2"});
    EXPECT_TRUE(DropOnto(window, window, *mixed).dropped);
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{local, local + ".2"}));
    End(dialog);
  });
}

TEST_F(DroppedFiles, AreTakenOverEveryControlAndReportedAsCopied) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    QWidget* window = AfxWidgetOf(&dialog);
    std::vector<std::string> expected;
    for (const int id : {IDC_TEXT, IDC_FILE_COMBO, IDC_MORE, IDC_NEWLINE, IDC_TIMESTAMP, IDOK}) {
      // A name of its own for each control, so that g_curFile below proves that this drop arrived
      // and not the one before.
      const std::string path = m_files / ("over-" + std::to_string(id) + ".log");
      const DropOutcome outcome = DropOnto(window, AfxWidgetOf(&dialog.GetDlgItem(id)), *FileUriList({path}));
      EXPECT_TRUE(outcome.entered) << id;
      EXPECT_TRUE(outcome.dropped) << id;
      // Offered copy, move and link, a move is what a source proposes by default; the files
      // are only named, so the source must not remove them.
      EXPECT_EQ(outcome.action, Qt::CopyAction) << id;
      EXPECT_EQ(std::string(g_curFile), path) << id;
    }
    EXPECT_EQ(Items(dialog).size(), 6u);

    // The last argument narrows what the source offers to a move. No copy can be agreed on then,
    // so the drag is turned away on entry and the list keeps its six names.
    const DropOutcome moveOnly = DropOnto(window, window, *FileUriList({m_files / "moved.log"}), Qt::MoveAction);
    EXPECT_FALSE(moveOnly.entered) << "a drop that would take the files away is refused";
    EXPECT_EQ(Items(dialog).size(), 6u);
    End(dialog);
  });
}

TEST(DropHandle, GivesTheCountAndNamesCutToTheBuffer) {
  HDROP drop = NewDropHandle({"/tmp/abcdef", ""});
  // With this special index the call returns the number of names, and the buffer is not used.
  EXPECT_EQ(DragQueryFile(drop, kDragQueryCount, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 11u) << "a null buffer asks for the length";
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The size includes the NUL: 5 bytes take the 4 characters of "/tmp", and the 8 below take the 7
  // of "/tmp/ab". The result is the number of characters copied, not the full length of 11.
  EXPECT_EQ(DragQueryFile(drop, 0, buffer, 5), 4u);
  EXPECT_STREQ(buffer, "/tmp");
  EXPECT_EQ(buffer[5], 'x') << "nothing past the buffer given";
  EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "/tmp/ab");
  // An empty name and a missing one both return 0, so the count is what tells them apart. For the
  // empty name the buffer, which still holds "/tmp/ab", must be emptied too.
  EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(DragQueryFile(drop, 2, buffer, sizeof buffer), 0u) << "no such name";
  DragFinish(drop);
}

// ---- The handler ----

TEST_F(DroppedFiles, NewFilesAreStoredInDropOrderAndTheLastIsShownAtTheNextTick) {
  const std::string a = LogFile("a.log", "alpha"), b = LogFile("b.log", "bravo");
  const std::string c = LogFile("c.log", "charlie"), d = LogFile("d.log", "delta"), e = LogFile("e.log", "echo");
  // Stored as b, a while the selector lists a, b: the stored order is not the order shown, and the
  // drop must leave it alone.
  WriteSettings("[LVANE_FILES]\nFILE000=" + b + "\nFILE001=" + a + "\nFILE002=" + kEnd + "\nCUR_FILE=" + a + "\n");
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ASSERT_TRUE(ShowsAtNextTick(dialog, a, "alpha"));

    // Dropped as e, c, d so that three rules can be told apart: the selector sorts, the settings
    // keep the order of the drop, and d becomes current because it came last, not because it sorts
    // last.
    EXPECT_TRUE(Drop(dialog, {e, c, d}).dropped);
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{a, b, c, d, e}));
    EXPECT_EQ(SelectedText(dialog), d);
    EXPECT_EQ(std::string(g_curFile), d);
    EXPECT_TRUE(SnapshotReset());
    // The drop only resets the snapshot and changes the current file. View and title go on showing
    // a.log until a tick calls Refresh, which reads d.log.
    EXPECT_EQ(View(dialog).GetWindowText(), "alpha\r\n") << "nothing is read at once";
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(6, a));

    EXPECT_TRUE(ShowsAtNextTick(dialog, d, "delta"));
    End(dialog);
  });
  // New entries are not simply put at the end of the file: e takes over the line that held the
  // marker, FILE002, ahead of CUR_FILE, while FILE003 and later are new keys and follow CUR_FILE.
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=" + b + "\nFILE001=" + a + "\nFILE002=" + e + "\nCUR_FILE=" + a +
                                 "\nFILE003=" + c + "\nFILE004=" + d + "\nFILE005=" + kEnd + "\n")
      << "CUR_FILE keeps the file chosen by hand";
}

TEST_F(DroppedFiles, TheCurrentFileDroppedAgainAddsNothingButIsShownAnew) {
  const std::string a = LogFile("a.log", "alpha");
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + kEnd + "\nCUR_FILE=" + a + "\n");
  // Read before the window starts, so the comparison at the end covers its start, the drop and its
  // close together.
  const std::string before = SettingsBytes();
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ASSERT_TRUE(ShowsAtNextTick(dialog, a, "alpha"));
    // The file is unchanged; only a fresh read puts view and title back.
    View(dialog).SetWindowText("stale");
    dialog.SetWindowText("stale");

    // The name is already listed, so there is nothing to add or store, but the snapshot is reset.
    // Otherwise ReadTail would find the same time, size and file id, return false, and leave
    // "stale" on the screen.
    EXPECT_TRUE(Drop(dialog, {a}).dropped);
    EXPECT_EQ(Items(dialog), std::vector<std::string>{a});
    EXPECT_TRUE(ShowsAtNextTick(dialog, a, "alpha"));
    End(dialog);
  });
  EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(DroppedFiles, AListedNameIsNotStoredAgainButStillBecomesCurrent) {
  const std::string a = LogFile("a.log", "alpha"), listed = LogFile("Listed.log", "listed");
  const std::string fresh = LogFile("fresh.log", "fresh");
  const std::string otherCase = m_files / "LISTED.LOG";
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + listed + "\nFILE002=" + kEnd + "\n");
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    // The name in another letter case is another file (Linux names are case-sensitive).
    EXPECT_TRUE(Drop(dialog, {otherCase, fresh, listed}).dropped);
    // The selector sorts without regard to case: by bytes, the capital L of LISTED.LOG would put
    // it ahead of a.log. Names that differ in case alone still remain two items.
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{a, fresh, otherCase, listed}));
    EXPECT_EQ(SelectedText(dialog), listed);
    EXPECT_EQ(std::string(g_curFile), listed);
    EXPECT_TRUE(SnapshotReset());
    End(dialog);
  });
  // Of the three names dropped two are new and take the numbers 002 and 003; Listed.log keeps its
  // 001, although it is the one that became current.
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + listed + "\nFILE002=" + otherCase +
                                 "\nFILE003=" + fresh + "\nFILE004=" + kEnd + "\n");
}

TEST_F(DroppedFiles, ARestartSelectsTheFileChosenByHandWithTheDroppedOnesListed) {
  const std::string a = LogFile("a.log", "alpha"), b = LogFile("b.log", "bravo");
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + kEnd + "\nCUR_FILE=" + a + "\n");
  {
    // The block ends this window's life before the next one is made, as they would follow each
    // other in two runs of the program.
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      EXPECT_TRUE(Drop(dialog, {b}).dropped);
      // Makes sure that b.log really was the file on show, so that finding a.log after the restart
      // means it came from the settings.
      EXPECT_TRUE(ShowsAtNextTick(dialog, b, "bravo"));
      End(dialog);
    });
  }
  // A new process starts with no current file and no snapshot.
  g_curFile[0] = '\0';
  ResetSnapshotState();
  CTailDlg restarted;
  RunMainWindow(restarted, [&] {
    EXPECT_EQ(Items(restarted), (std::vector<std::string>{a, b}));
    // Choosing in the selector stores CUR_FILE through SaveCurFile, but a drop does not. The
    // settings therefore still name a.log, and b.log is merely listed.
    EXPECT_EQ(SelectedText(restarted), a);
    EXPECT_EQ(std::string(g_curFile), a);
    EXPECT_TRUE(ShowsAtNextTick(restarted, a, "alpha"));
    End(restarted);
  });
}

// New entries go behind every stored entry, whatever the selector lists, so the next load
// returns them and no stored entry is overwritten.
struct NumberingRow {
  const char* what;
  std::vector<std::string> stored;    // FILE000... before the end marker
  std::vector<std::string> argument;  // the command line after the program path
};

void PrintTo(const NumberingRow& row, std::ostream* out) { *out << row.what; }

class DroppedFilesNumbering : public DroppedFiles, public ::testing::WithParamInterface<NumberingRow> {};

TEST_P(DroppedFilesNumbering, PutsNewEntriesBehindTheStoredList) {
  std::vector<std::string> arguments{"lvane"};
  // The argument names are placed in the temporary folder; the stored ones are used as they stand
  // and need not exist.
  for (const std::string& name : GetParam().argument) arguments.push_back(m_files / name);
  SetCommandLine(arguments);
  std::string settings = "[LVANE_FILES]\n";
  // One digit after FILE00 makes the three-digit key only below ten. The end marker moves to the
  // number of stored entries plus one, so a row may hold at most eight.
  for (std::size_t i = 0; i < GetParam().stored.size(); ++i)
    settings += "FILE00" + std::to_string(i) + "=" + GetParam().stored[i] + "\n";
  const std::string endKey = "FILE00" + std::to_string(GetParam().stored.size());
  WriteSettings(settings + endKey + "=" + kEnd + "\n");
  const std::string dropped = m_files / "dropped.log";
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_TRUE(Drop(dialog, {dropped}).dropped);
    End(dialog);
  });
  const std::string nextKey = "FILE00" + std::to_string(GetParam().stored.size() + 1);
  // With two stored entries the marker was FILE002; the dropped file takes that number and the
  // marker goes to FILE003. The file from the command line is absent here, because it is never
  // stored.
  EXPECT_EQ(SettingsBytes(), settings + endKey + "=" + dropped + "\n" + nextKey + "=" + kEnd + "\n");

  // Takes the command line's file away again, so that the second window depends on the stored
  // list.
  SetCommandLine({"lvane"});
  CTailDlg restarted;
  RunMainWindow(restarted, [&] {
    const std::vector<std::string> items = Items(restarted);
    EXPECT_NE(std::find(items.begin(), items.end(), dropped), items.end()) << "the next load sees the drop";
    End(restarted);
  });
}

// The rows pull the selector and the stored list apart in both directions. A file from the command
// line can make the selector the longer one, and numbering by it would leave a gap behind the old
// marker. A stored path of 1101 bytes is not loaded, so the selector lists two of three entries,
// and numbering by it would overwrite FILE002, /logs/b.log.
INSTANTIATE_TEST_SUITE_P(
    Lists, DroppedFilesNumbering,
    ::testing::Values(NumberingRow{"AfterACommandLineFile", {"/logs/a.log", "/logs/b.log"}, {"c.log"}},
                      NumberingRow{"AfterAStoredPathTooLongToLoad",
                                   {"/logs/a.log", "/" + std::string(1100, 'x'), "/logs/b.log"},
                                   {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The whole drop is one write (so that it waits for a lock held elsewhere once, not once for each
// name), numbered from the file as it is under the lock: entries that another instance stored
// after this window filled its selector are kept, and the new ones follow them.
TEST_F(DroppedFiles, ADropIsOneWriteBehindWhatTheFileHoldsThen) {
  const std::string a = LogFile("a.log", "alpha");
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + kEnd + "\n");
  const fs::path settings = SettingsPath();
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ProfileFile other(settings);
    // Plays the other instance: the window has already filled its selector and knows nothing of
    // x.log and y.log, which take FILE001 and FILE002 and move the marker to FILE003.
    ASSERT_TRUE(AppendWatchList(other, {"/other/x.log", "/other/y.log"}));
    // A write puts a new file in place of the old one by renaming, which the folder reports as a
    // file moved in; counting those events counts the writes. The watch has to start after the
    // append above, or that write would be counted too.
    FolderEvents replacements(settings.parent_path(), IN_MOVED_TO);
    EXPECT_TRUE(Drop(dialog, {m_files / "c.log", m_files / "d.log", m_files / "e.log"}).dropped);
    EXPECT_EQ(replacements.Count(settings.filename()), 1) << "one write, which waits for the lock once";
    End(dialog);
  });
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=" + a + "\nFILE001=/other/x.log\nFILE002=/other/y.log\nFILE003=" +
                                 m_files / "c.log" + "\nFILE004=" + m_files / "d.log" +
                                 "\nFILE005=" + m_files / "e.log" + "\nFILE006=" + kEnd + "\n");
}

TEST_F(DroppedFiles, NamesTooLongForAPathAreLeftOut) {
  const std::string a = LogFile("a.log", "alpha");
  // Together with the slash 1023 bytes, which with the NUL fill a path buffer of 1024. The next
  // name is one byte longer and is already refused.
  const std::string fits = "/" + std::string(1022, 'f');  // 1023 bytes, the most a path may have
  const std::string tooLong = "/" + std::string(1023, 'g');
  const std::string farTooLong = "/" + std::string(3000, 'h');  // beyond even the drop's own buffer
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + kEnd + "\nCUR_FILE=" + a + "\n");
  const std::string before = SettingsBytes();
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ASSERT_TRUE(ShowsAtNextTick(dialog, a, "alpha"));

    // The drop itself is accepted, since these are local file names; it is the handler that leaves
    // them out for their length. So dropped is true even though nothing changes.
    EXPECT_TRUE(Drop(dialog, {tooLong, farTooLong}).dropped);
    EXPECT_EQ(Items(dialog), std::vector<std::string>{a}) << "a drop of only such names changes nothing";
    EXPECT_EQ(std::string(g_curFile), a);
    // A reset here would make the next tick read a.log again for a drop that brought nothing.
    EXPECT_FALSE(SnapshotReset());
    EXPECT_EQ(SettingsBytes(), before);

    // The last name that fits becomes current, as if the others had not been dropped.
    EXPECT_TRUE(Drop(dialog, {tooLong, fits, farTooLong}).dropped);
    // Compared without order, because whether fits sorts before or after a.log depends on where
    // the temporary folder lies.
    EXPECT_THAT(Items(dialog), ::testing::UnorderedElementsAre(fits, a));
    // The last name of this drop is too long, so the handler has to remember the last one it
    // accepted rather than take the final name.
    EXPECT_EQ(std::string(g_curFile), fits);
    EXPECT_EQ(SelectedText(dialog), fits);
    End(dialog);
  });
  EXPECT_EQ(SettingsBytes(),
            "[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + fits + "\nCUR_FILE=" + a + "\nFILE002=" + kEnd + "\n");
}

TEST_F(DroppedFiles, ADropWithoutNamesChangesNothing) {
  const std::string a = LogFile("a.log", "alpha");
  WriteSettings("[LVANE_FILES]\nFILE000=" + a + "\nFILE001=" + kEnd + "\nCUR_FILE=" + a + "\n");
  const std::string before = SettingsBytes();
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ASSERT_TRUE(ShowsAtNextTick(dialog, a, "alpha"));
    // Sent straight to the window, because a drag that offers no usable name is refused on entry
    // and would not reach the handler. This way the handler meets a count of zero, where there is
    // no last name to make current.
    dialog.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(NewDropHandle({})));
    EXPECT_EQ(std::string(g_curFile), a);
    EXPECT_EQ(SelectedText(dialog), a);
    // The snapshot of a.log must survive, as must the selection: an empty drop is no reason to
    // read the file again.
    EXPECT_FALSE(SnapshotReset());
    End(dialog);
  });
  EXPECT_EQ(SettingsBytes(), before);
}

}  // namespace
