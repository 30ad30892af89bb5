// The file-open dialog, answered from inside its loop.
#include <fcntl.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

#include <gmock/gmock.h>

#include "platform/file_dialog.h"
#include "platform/path_display.h"
#include "platform_fixture.h"
#include "support/file_dialog_answer.h"
#include "support/scoped_environment.h"
#include "support/time_zone.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Checks the file-open dialog by answering it from inside its own modal loop. The answer is queued
// first; DoModal then blocks until that answer closes the window, and what it recorded in locals
// is compared afterwards. The fixture fills a temporary folder with four files, and AnswerInFiles
// shows that folder before the test acts on the window. The parameterised fixtures reuse this for
// filters and for file names in other encodings, where the text on screen differs from the bytes
// on disk.
QString Shown(const std::string& name) { return QString::fromStdString(PathForDisplay(name)); }

// The file-open dialog with a few files to list.
class FileDialog : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The names cover two extensions, a name without a dot and a non-ASCII one. Tests compare
    // whole listings, so another file here changes their expected lists.
    for (const char* name : {"a.log", "b.txt", "noext", "ぬれほ.log"}) WriteBytes(m_files / name, "x\r\n");
  }

  // Answers the next file dialog: shows m_files, then runs act, which ends it.
  void AnswerInFiles(const std::function<void(FileOpenWindow*)>& act) {
    // act is copied because it runs later, inside DoModal, when this function has already
    // returned. Locals that act captures by reference must live until DoModal is over.
    AnswerNextModal([this, act](QWidget* modal) {
      auto* shown = dynamic_cast<FileOpenWindow*>(modal);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->ShowFolder(m_files.path().string()));
      act(shown);
    });
  }

  TempDir m_files;
};

TEST_F(FileDialog, GivesTheFullPathOfTheChosenFile) {
  ProbeDialog owner;
  RunModal(owner, [&] {
    CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
    // The callback shows the folder because the name given is bare and is taken relative to the
    // folder on show. It also sees the owner while the dialog is up, when it must be disabled.
    auto seen = AnswerFileDialog({"ぬれほ.log", [&](FileOpenWindow* shown) {
                                    EXPECT_FALSE(owner.IsWindowEnabled());
                                    shown->ShowFolder(m_files.path().string());
                                  }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_files / "ぬれほ.log");
    // seen is filled in while DoModal runs, so it is read only after it.
    EXPECT_EQ(seen->owner, owner.Widget());
    EXPECT_EQ(seen->fileName, "*.*");
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.EndDialog(IDOK);
  });
}

TEST_F(FileDialog, CancelGivesCancel) {
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  auto seen = CancelFileDialog();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(seen->opened);
  EXPECT_EQ(dialog.GetPathName(), "");
}

TEST_F(FileDialog, NameOfAMissingFileIsTakenWithoutFlags) {
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  // A full path, so no folder has to be shown first. With flags 0 a file that does not exist is
  // accepted.
  AnswerFileDialog(m_files / "まだない.log");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), m_files / "まだない.log");
}

TEST_F(FileDialog, NameOfAMissingFileIsRefusedWhenTheFileMustExist) {
  CFileDialog dialog(TRUE, nullptr, "*.*", OFN_FILEMUSTEXIST, "(じぇんぶ)*.*||", nullptr);
  bool stayedOpen = false;
  QString warning;
  AnswerNextModal([&](QWidget* modal) {
    auto* shown = dynamic_cast<FileOpenWindow*>(modal);
    ASSERT_NE(shown, nullptr);
    // The warning is a modal box opened by the Return key below, and keyClick does not come back
    // until it is closed. The timer therefore starts first and fires inside the box's loop, where
    // it notes the text and presses Escape. As a child of the window it goes away with it.
    auto* closer = new QTimer(shown);
    QObject::connect(closer, &QTimer::timeout, [&warning] {
      if (auto* box = qobject_cast<QMessageBox*>(ActiveModal())) {
        warning = box->text();
        PressKey(box, Qt::Key_Escape);
      }
    });
    closer->start(10);
    shown->NameField()->setText(QString::fromStdString(m_files / "まだない.log"));
    QTest::keyClick(shown->NameField(), Qt::Key_Return);
    // Read after the warning has closed: the refusal must leave the file dialog open. Escape then
    // ends it, hence IDCANCEL.
    stayedOpen = shown->isVisible();
    PressKey(shown, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  // The newline belongs to the expected text: the full path must be alone on the first line. What
  // follows it is not checked.
  EXPECT_TRUE(warning.startsWith(QString::fromStdString(m_files / "まだない.log\n"))) << warning.toStdString();
  EXPECT_EQ(dialog.GetPathName(), "");
}

TEST_F(FileDialog, TypedPatternListsWhatItMatchesAndKeepsTheFilters) {
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  QStringList listed;
  bool stayedOpen = false;
  QStringList filters;
  AnswerInFiles([&](FileOpenWindow* shown) {
    // Upper case against b.txt on disk, so the match must ignore case. Return on a pattern lists
    // and does not choose, so the window stays open.
    shown->NameField()->setText(QStringLiteral("*.TXT"));
    QTest::keyClick(shown->NameField(), Qt::Key_Return);
    stayedOpen = shown->isVisible();
    listed = ListedNames(shown);
    for (int i = 0; i < shown->FilterList()->count(); ++i) filters << shown->FilterList()->itemText(i);
    PressKey(shown, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(listed, QStringList({"b.txt"})) << "letter case is ignored";
  // The filter string has a label but no pattern of its own, and still gives one entry. The typed
  // pattern must not be added to the list.
  EXPECT_EQ(filters, QStringList({"(じぇんぶ)*.*"}));
}

// One row of the listing test. Names in listed must appear and names in notListed must not; other
// names may appear unchecked. A null fileName leaves the choice to the first filter.
struct ListingCase {
  const char* name;
  const char* filter;
  const char* fileName;
  QStringList listed;
  QStringList notListed;
};

class FileDialogListing : public FileDialog, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(FileDialogListing, ListsWhatTheFilterOrInitialPatternLetsThrough) {
  const ListingCase& row = GetParam();
  // The folder's name has a dot and fits neither *.log nor *.txt, so it shows that filters do not
  // apply to folders.
  std::filesystem::create_directory(m_files.path() / "sub.d");
  CFileDialog dialog(TRUE, nullptr, row.fileName, 0, row.filter, nullptr);
  QStringList listed;
  // An empty name cancels the dialog once the callback has taken the listing.
  AnswerFileDialog({"", [&](FileOpenWindow* shown) {
                      shown->ShowFolder(m_files.path().string());
                      listed = ListedNames(shown);
                    }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Stops here on an empty listing, since first() needs an element.
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(listed.first(), "sub.d") << "folders first, whatever the filter";
  EXPECT_THAT(listed, IsSupersetOf(row.listed));
  for (const QString& name : row.notListed) EXPECT_THAT(listed, Not(Contains(name)));
}

// With no initial name the first filter decides, so Logs hides b.txt and noext. An initial *.*
// overrides that same filter and brings them back. As on Windows, *.* also matches names without a
// dot.
INSTANTIATE_TEST_SUITE_P(
    Filters, FileDialogListing,
    ::testing::Values(
        ListingCase{"EverythingEntry", "(じぇんぶ)*.*||", "*.*", {"a.log", "b.txt", "noext", "ぬれほ.log"}, {}},
        ListingCase{"StarDotStarListsNamesWithoutADot", "All|*.*||", nullptr, {"a.log", "b.txt", "noext"}, {}},
        ListingCase{"FirstFilter", "Logs|*.log|Text|*.txt||", nullptr, {"a.log", "ぬれほ.log"}, {"b.txt", "noext"}},
        ListingCase{"InitialPatternWins", "Logs|*.log||", "*.*", {"a.log", "b.txt", "noext", "ぬれほ.log"}, {}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

TEST_F(FileDialog, ChoosingAnotherFilterListsByIt) {
  CFileDialog dialog(TRUE, nullptr, nullptr, 0, "Logs|*.log|Text|*.txt||", nullptr);
  QStringList listed;
  AnswerInFiles([&](FileOpenWindow* shown) {
    // Entries count from 0 in label and pattern pairs, so index 1 is Text with *.txt and the
    // listing changes from the logs to b.txt.
    shown->FilterList()->setCurrentIndex(1);
    listed = ListedNames(shown);
    PressKey(shown, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(listed, QStringList({"b.txt"}));
}

// Names from Windows archives and shares: Shift-JIS (CP932), EUC-JP, and bytes that are neither.
struct EncodedNameCase {
  const char* name;
  // The file name as it is on disk; none of the rows is valid UTF-8.
  std::string bytes;
};
// GoogleTest finds this by name and prints the row's label in place of its raw bytes.
void PrintTo(const EncodedNameCase& row, std::ostream* out) { *out << row.name; }

class FileDialogEncodedName : public FileDialog, public ::testing::WithParamInterface<EncodedNameCase> {};

TEST_P(FileDialogEncodedName, IsListedByTheDisplayRuleAndChosenWithItsBytes) {
  const std::string& bytes = GetParam().bytes;
  WriteBytes(m_files / bytes, "x\r\n");
  const QString shown = Shown(bytes);
  // Chosen in the list, or typed as it is shown.
  const std::function<void(FileOpenWindow*)> ways[] = {
      [&](FileOpenWindow* window) { EXPECT_TRUE(OpenListed(window, shown)); },
      [&](FileOpenWindow* window) {
        window->NameField()->setText(shown);
        QTest::keyClick(window->NameField(), Qt::Key_Return);
      },
  };
  // Each way gets its own dialog and its own queued answer, since one answer serves one dialog.
  for (const auto& way : ways) {
    CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
    QStringList listed;
    AnswerInFiles([&](FileOpenWindow* window) {
      listed = ListedNames(window);
      way(window);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The window works with converted text, yet the path must hold the original bytes. For the
    // typed way, the shown text has to lead back to the file it stands for.
    EXPECT_EQ(dialog.GetPathName(), m_files / bytes);
    // Listed once, under the display text; the UTF-8 name beside it must stay readable too.
    EXPECT_EQ(listed.count(shown), 1) << listed.join(' ').toStdString();
    EXPECT_TRUE(listed.contains("ぬれほ.log"));
  }
}

// The label also serves as the test name suffix, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FileDialog, FileDialogEncodedName,
                         ::testing::Values(EncodedNameCase{"ShiftJis", "\x83\x8D\x83O.log"},
                                           EncodedNameCase{"EucJp", "\xA5\xED\xA5\xB0.log"},
                                           EncodedNameCase{"Neither", "a\xFF.log"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialog, GoesIntoFoldersAndUpAgain) {
  const std::filesystem::path sub = m_files.path() / "sub";
  std::filesystem::create_directory(sub);
  WriteBytes((sub / "inner.log").string(), "x\r\n");
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  std::vector<std::pair<std::string, QStringList>> steps;  // the folder shown, what it lists
  AnswerInFiles([&](FileOpenWindow* shown) {
    // Called after every move, so steps holds the folder and its listing in the order visited.
    const auto record = [&] { steps.emplace_back(shown->Folder(), ListedNames(shown)); };
    // Opening a folder moves into it and leaves the dialog open, unlike opening a file.
    EXPECT_TRUE(OpenListed(shown, "sub"));
    record();
    PressKey(shown->FolderView(), Qt::Key_Backspace);
    record();
    shown->NameField()->setFocus();
    shown->NameField()->setText("sub");
    QTest::keyClick(shown->NameField(), Qt::Key_Return);
    record();
    shown->NameField()->setText("..");
    QTest::keyClick(shown->NameField(), Qt::Key_Return);
    record();
    // With the mouse: a double click on the folder, as the toolkit delivers one (a click, then a
    // press, the double click and a release), then the button that goes up.
    QTreeWidget* view = shown->FolderView();
    // Taken only now that the view is back at the top, because the listing inside sub has no such
    // row. The rectangle is in viewport coordinates, so the mouse events go to the viewport.
    const QPoint onSub = view->visualItemRect(view->findItems("sub", Qt::MatchExactly).value(0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onSub);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, onSub);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onSub);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, onSub);
    record();
    ASSERT_NE(shown->findChild<QToolButton*>(), nullptr);
    // findChild gives the first tool button it meets, so this relies on that being the one that
    // goes up.
    Click(shown->findChild<QToolButton*>());
    record();
    // A relative path through a folder: the window shows the top folder here, and the file in sub
    // is chosen without going there first.
    shown->NameField()->setText("sub/inner.log");
    QTest::keyClick(shown->NameField(), Qt::Key_Return);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), (sub / "inner.log").string());
  const QStringList inSub{"inner.log"}, inFiles{"sub", "a.log", "b.txt", "noext", "ぬれほ.log"};
  const std::pair<std::string, QStringList> inSubFolder(sub.string(), inSub), inTop(m_files.path().string(), inFiles);
  // Three ways in and three ways out, so the six records alternate between sub and the top folder.
  EXPECT_THAT(steps, ElementsAre(inSubFolder, inTop, inSubFolder, inTop, inSubFolder, inTop));
}

TEST_F(FileDialog, DefaultExtensionIsAddedToANameWithout) {
  // Only x lacks an extension and gets .log; y.txt keeps its own. Neither file exists, which flags
  // 0 allows.
  const std::pair<const char*, std::string> rows[] = {{"x", m_files / "x.log"}, {"y.txt", m_files / "y.txt"}};
  for (const auto& [typed, path] : rows) {
    CFileDialog dialog(TRUE, "log", nullptr, 0, "All|*.*||", nullptr);
    // The init-capture makes a plain copy, because C++17 does not let a lambda capture a
    // structured binding directly.
    AnswerInFiles([typed = typed](FileOpenWindow* shown) {
      shown->NameField()->setText(typed);
      QTest::keyClick(shown->NameField(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), path);
  }
}

TEST_F(FileDialog, InitialPathStartsInItsFolderAndTheNextDialogWhereAFileWasChosen) {
  const std::string initial = m_files / "a.log";
  CFileDialog first(TRUE, nullptr, initial.c_str(), 0, "All|*.*||", nullptr);
  std::string folder;
  // The callback only reads the folder and never sets it, so it sees where the dialog went by
  // itself. The initial path is split: its folder is opened and a.log goes into the name field.
  auto seen = AnswerFileDialog({"b.txt", [&](FileOpenWindow* shown) { folder = shown->Folder(); }});
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(seen->fileName, "a.log");
  EXPECT_EQ(folder, m_files.path().string());
  EXPECT_EQ(first.GetPathName(), m_files / "b.txt");

  // This pattern names no folder, so the one found here can only come from the choice made in the
  // first dialog.
  CFileDialog second(TRUE, nullptr, "*.*", 0, "All|*.*||", nullptr);
  AnswerFileDialog({"", [&](FileOpenWindow* shown) { folder = shown->Folder(); }});
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(folder, m_files.path().string());
}

// The tests run under C.UTF-8, where the toolkit's own dialog spoke English.
TEST_F(FileDialog, SpeaksJapaneseAndShowsEachColumnWhole) {
  std::filesystem::create_directory(m_files.path() / "sub");
  // 1500 bytes must show as 2 KB, as sizes round up to whole kilobytes; the 3 bytes of noext
  // likewise show as 1 KB.
  WriteBytes(m_files / "a.log", std::string(1500, 'x'));
  // The time column shows local time, so the zone is fixed to get 09:31 on any machine.
  const ScopedTimeZone zone("UTC0");
  for (const char* name : {"sub", "a.log", "noext"}) {
    // Access time, then modification time. They are set after the files are written, since a write
    // would move the modification time again.
    const timespec times[2] = {{1797672660, 0}, {1797672660, 0}};  // 2026-12-19 09:31:00 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, (m_files / name).c_str(), times, 0), 0);
  }
  CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
  QStringList headers, labels, buttons;
  std::vector<QStringList> rows;
  QString title;
  AnswerInFiles([&](FileOpenWindow* shown) {
    title = shown->windowTitle();
    QTreeWidget* view = shown->FolderView();
    for (int column = 0; column < view->columnCount(); ++column) headers << view->headerItem()->text(column);
    for (const QLabel* label : shown->findChildren<QLabel*>()) labels << label->text();
    // QToolButton is not a QPushButton, so the button that goes up is not among these texts.
    for (const QPushButton* button : shown->findChildren<QPushButton*>()) buttons << button->text();
    rows = ListedRows(shown);
    const QFontMetrics metrics = view->fontMetrics();
    for (int column = 0; column < view->columnCount(); ++column) {
      SCOPED_TRACE(column);
      const int width = view->header()->sectionSize(column);
      // A heading may fill its column exactly, but a cell's text must be strictly narrower than
      // it.
      EXPECT_GE(width, metrics.horizontalAdvance(headers[column]));
      for (const QStringList& row : rows)
        EXPECT_GT(width, metrics.horizontalAdvance(row[column])) << row[column].toStdString();
    }
    PressKey(shown, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(title, "ファイルを開く");
  EXPECT_EQ(headers, QStringList({"名前", "サイズ", "種類", "更新日時"}));
  EXPECT_EQ(labels, QStringList({"ファイルの場所(&I):", "ファイル名(&N):", "ファイルの種類(&T):"}));
  EXPECT_EQ(buttons, QStringList({"開く(&O)", "キャンセル"}));
  // Stops before rows[0] and rows[1] are read from a listing that is too short.
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], QStringList({"sub", "", "フォルダー", "2026/12/19 09:31"}));
  EXPECT_EQ(rows[1], QStringList({"a.log", "2 KB", "LOG ファイル", "2026/12/19 09:31"}));
  // Looked up by content, so the test does not depend on where noext is sorted. With no extension
  // the type is the bare word for a file.
  EXPECT_THAT(rows, Contains(QStringList({"noext", "1 KB", "ファイル", "2026/12/19 09:31"})));
}

TEST_F(FileDialog, StoresNothing) {
  TempDir home;
  ScopedEnvironment environment;
  // Set before the dialog is built, so anything it keeps under the home folder would land in this
  // empty one.
  environment.Set("HOME", home.path().c_str());
  {
    CFileDialog dialog(TRUE, nullptr, "*.*", 0, "(じぇんぶ)*.*||", nullptr);
    // A file is really chosen, not cancelled, because a choice is what the next dialog remembers.
    AnswerInFiles([&](FileOpenWindow* shown) { EXPECT_TRUE(OpenListed(shown, "a.log")); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  // Checked after the block has destroyed the dialog, so anything written on its way out would
  // count as well.
  EXPECT_THAT(NamesIn(home.path()), ::testing::IsEmpty());
  EXPECT_THAT(NamesIn(m_dir.path()), ::testing::IsEmpty()) << "the settings folder";
}

}  // namespace
