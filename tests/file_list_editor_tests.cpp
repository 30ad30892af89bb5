// The watch list editor: its window, adding and removing paths with every change saved at once,
// and the main window's selector filled anew from the settings file when the editor closes.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "file_list_dlg.h"
#include "resource.h"
#include "shared_state.h"
#include "support/dialog_pixels.h"
#include "support/file_dialog_answer.h"
#include "support/program_test.h"

namespace {

// The tests expect this name twice: as the caption of the editor's message boxes and, with ".INI"
// added, as the name of the settings file.
constexpr char kAppName[] = "file_list_editor_tests";
constexpr char kAlreadyListed[] = "既にファイルリストに存在します。";
constexpr char kChooseOne[] = "監視対象から削除するファイルを選択してください。";
constexpr char kCannotStore[] = "このファイル名は登録できません。";
// The value stored under the key after the last path. Reading stops there, so entries behind it
// don't count as listed. The tests compare whole files, so the two leading and three trailing
// underscores must match exactly.
constexpr char kEnd[] = "__PUMEOF___";

// The settings file holding only the watch list section with these lines.
std::string Section(const std::vector<std::string>& lines) {
  // The lines go in unchanged and in the given order, so a caller can put a raw line such as
  // "CUR_FILE=..." after the numbered entries. The result is compared byte for byte, which makes
  // key order part of the expectation.
  std::string text = "[LVANE_FILES]\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One settings line without its line feed: Entry(7, "x") gives "FILE007=x". The number is padded
// to at least three digits, and the buffer has room for ten digits, the equals sign and the
// terminator.
std::string Entry(int n, const std::string& value) {
  char key[16];
  std::snprintf(key, sizeof key, "FILE%03d=", n);
  return key + value;
}

// The editor as a test sees it while it runs.
class Editor {
 public:
  // The widget of a dialog is also a WindowBinding, which leads back to its CWnd. The cast is to a
  // reference, so a widget of another kind throws std::bad_cast. Neither the widget nor the dialog
  // is owned, so an Editor must not outlive the modal loop it was made in.
  explicit Editor(QWidget* window) : m_window(window), m_dialog(dynamic_cast<WindowBinding&>(*window).Wnd()) {}

  QWidget* Window() const { return m_window; }
  QWidget* Control(int id) const { return AfxWidgetOf(&m_dialog.GetDlgItem(id)); }
  CListBox& List() const { return m_dialog.GetDlgItem<CListBox>(IDC_FILE_LIST); }

  // Reads the rows through the list box in display order, so comparing the result also checks the
  // sorting. A row whose text can't be fetched is left out and shows up as a missing item.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    char text[4096];
    for (int i = 0; i < List().GetCount(); ++i)
      if (List().GetText(i, text, sizeof text) >= 0) items.emplace_back(text);
    return items;
  }

  // Sends a real mouse click to the centre of the row, so selection goes the way a user's would.
  // The rectangle is in viewport coordinates, hence the click on the viewport and not on the list
  // itself. The index must name an existing row.
  void ClickItem(int index) const {
    auto* list = qobject_cast<QListWidget*>(Control(IDC_FILE_LIST));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
  }
  // The add button carries IDOK, yet clicking it leaves the editor open. Dialogs and message boxes
  // that a click brings up run before it returns, so their answers must be prepared before Add()
  // or Delete().
  void Add() const { Click(Control(IDOK)); }
  void Delete() const { Click(Control(IDC_DELETE)); }
  void Close() const { Click(Control(IDCANCEL)); }

 private:
  QWidget* m_window;
  CWnd& m_dialog;
};

// Tests nest two modal loops: WithMainWindow runs the main window, and WithEditor opens the editor
// from inside it. A failed ASSERT in a body leaves only that lambda, so the helpers still close
// both windows and the test goes on after them.
class FileListEditor : public ProgramTest {
 protected:
  void TearDown() override {
    // Several tests prepare an answer precisely to show that it is not used. Such leftovers are
    // dropped here so they can't answer a dialog of the next test.
    ClearAnswers();
    ProgramTest::TearDown();
  }

  // Runs the main window with body inside its loop, then closes it.
  void WithMainWindow(const std::function<void(CTailDlg&)>& body) {
    CTailDlg main;
    RunMainWindow(main, [&] {
      body(main);
      PressKey(AfxWidgetOf(&main), Qt::Key_Escape);
    });
  }

  // Clicks "もっと" and runs body inside the editor's loop; the editor is closed after it.
  void WithEditor(CTailDlg& main, const std::function<void(Editor&)>& body) {
    // The handler is registered before the click because the click doesn't return until the editor
    // has closed. The flag catches the case where no editor came up, in which body would have been
    // skipped without a failure.
    bool opened = false;
    AnswerNextModal([&](QWidget* window) {
      opened = true;
      // Focus checks and key presses depend on the window being active, which may come some time
      // after it is shown.
      EXPECT_TRUE(WaitFor([window] { return window->isActiveWindow(); }));
      Editor editor(window);
      body(editor);
      // A body may have closed the editor itself, in which case there is nothing left to click.
      if (window->isVisible()) editor.Close();
    });
    Click(AfxWidgetOf(&main.GetDlgItem(IDC_MORE)));
    EXPECT_TRUE(opened);
  }

  // Writes the bytes under the test's folder and returns the full path. Tests that need a path
  // without a file behind it build it with m_files / name instead.
  std::string File(const std::string& name, const std::string& bytes) const {
    WriteBytes(m_files / name, bytes);
    return m_files / name;
  }

  // A substring test, since the view holds the whole text with its line ends turned into CR LF.
  // Pass text from within one line.
  static bool ViewShows(CTailDlg& main, const std::string& text) {
    return View(main).GetWindowText().find(text) != std::string::npos;
  }

  TempDir m_files;
};

// Position and size are in dialog units, which DialogPixels converts with the window's font. A
// null text means the text is not checked.
struct ControlRow {
  int id;
  const char* qtClass;
  int x, y, cx, cy;
  const char* text;
};

const ControlRow kControls[] = {
    {IDOK, "QPushButton", 7, 152, 50, 14, "登録"},
    {IDCANCEL, "QPushButton", 148, 152, 50, 14, "閉じる"},
    {IDC_FILE_LIST, "QListWidget", 7, 21, 191, 123, nullptr},
    {IDC_DELETE, "QPushButton", 60, 152, 50, 14, "削除"},
    {IDC_STATIC, "QLabel", 7, 7, 100, 10, "監視するファイル一覧"},
};

TEST_F(FileListEditor, OpensFromTheMainWindowWithItsTemplateCentredOverIt) {
  WithMainWindow([&](CTailDlg& main) {
    EXPECT_TRUE(main.IsWindowEnabled());
    WithEditor(main, [&](Editor& editor) {
      QWidget* window = editor.Window();
      const QFont font = window->font();
      EXPECT_EQ(window->windowTitle().toStdString(), "監視ファイル登録/削除");
      EXPECT_EQ(window->size(), DialogPixels(font, 205, 173));
      // Equal minimum and maximum sizes mean the user can't resize the editor.
      EXPECT_EQ(window->minimumSize(), window->maximumSize());
      EXPECT_EQ(window->parentWidget(), AfxWidgetOf(&main));
      const QPoint offset = window->frameGeometry().center() - AfxWidgetOf(&main)->frameGeometry().center();
      // The sum of both offsets may be 2 pixels, which leaves one pixel of rounding on each axis
      // when the sizes of the two windows differ in parity.
      EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
      EXPECT_FALSE(main.IsWindowEnabled());

      for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.id);
        QWidget* control = editor.Control(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), row.qtClass);
        EXPECT_EQ(control->geometry(), DialogPixels(font, row.x, row.y, row.cx, row.cy));
        EXPECT_TRUE(control->isVisible());
        if (row.text) {
          // Reading the text as a Qt property serves buttons and labels alike, without a cast for
          // each class.
          EXPECT_EQ(control->property("text").toString().toStdString(), row.text);
        }
      }
      EXPECT_TRUE(qobject_cast<QPushButton*>(editor.Control(IDOK))->isDefault());
      auto* list = qobject_cast<QListWidget*>(editor.Control(IDC_FILE_LIST));
      EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
      EXPECT_NE(list->frameShape(), QFrame::NoFrame);

      // The focus starts on "登録" and Tab goes through the template's order.
      EXPECT_EQ(QApplication::focusWidget(), editor.Control(IDOK));
      // Starting from IDOK, four Tabs visit the other three controls and come back round to IDOK.
      // The label is no stop.
      for (int id : {IDCANCEL, IDC_FILE_LIST, IDC_DELETE, IDOK}) {
        PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), editor.Control(id)) << id;
      }
    });
    EXPECT_TRUE(main.IsWindowEnabled());
  });
}

// The editor disables the main window for input, but the main window's timer must still be served
// from the editor's own loop.
TEST_F(FileListEditor, MainWindowGoesOnRefreshingBehindIt) {
  const std::string log = File("app.log", "first line\n");
  SetCommandLine({"lvane", log});
  WithMainWindow([&](CTailDlg& main) {
    // Waiting for the first text before opening the editor ensures that the appended line can
    // reach the view only through a later refresh.
    ASSERT_TRUE(WaitFor([&] { return ViewShows(main, "first line"); }));
    WithEditor(main, [&](Editor&) {
      AppendBytes(log, "written while the editor is open\n");
      EXPECT_TRUE(WaitFor([&] { return ViewShows(main, "written while the editor is open"); }));
    });
  });
}

TEST_F(FileListEditor, CloseButtonEscapeAndCloseBoxEndItWithCancel) {
  // The editor runs here without a main window, and each way gets a new dialog object. All three
  // must give the same result, so a caller can't tell them apart.
  const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
      {"閉じる", [](QWidget* window) { Editor(window).Close(); }},
      {"Esc", [](QWidget* window) { PressKey(window, Qt::Key_Escape); }},
      {"close box", [](QWidget* window) { window->close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.first);
    CFileListDlg editor;
    EXPECT_EQ(RunModal(editor, [&] { way.second(AfxWidgetOf(&editor)); }), IDCANCEL);
  }
}

TEST_F(FileListEditor, FirstAddOffersEveryFileAndStoresThePathUnderFile000) {
  File("a.log", "");
  File("no-extension", "");
  // No file is created under this name: a path may be put on the watch list before its file
  // exists.
  const std::string chosen = m_files / "not-there-yet.log";
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      QStringList listed;
      // The callback runs while the file dialog is open, and records what the dialog lists in the
      // test's folder. A name without a dot must be there too, although the filter is "*.*".
      auto seen = AnswerFileDialog({chosen, [&](FileOpenWindow* dialog) {
                                      dialog->ShowFolder(m_files.path().string());
                                      listed = ListedNames(dialog);
                                    }});
      editor.Add();
      ASSERT_TRUE(seen->opened);
      EXPECT_EQ(seen->fileName, "*.*");
      EXPECT_EQ(seen->filters, QStringList{"(じぇんぶ)*.*"});
      EXPECT_EQ(seen->owner, editor.Window());
      EXPECT_TRUE(listed.contains("a.log") && listed.contains("no-extension")) << listed.join(",").toStdString();

      EXPECT_EQ(editor.Items(), std::vector<std::string>{chosen});
      EXPECT_EQ(editor.List().GetCurSel(), LB_ERR);
      // Checked while the editor is still open, which shows that the add itself saves and not the
      // closing.
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, chosen), Entry(1, kEnd)}));
      EXPECT_TRUE(editor.Window()->isVisible());
    });
    EXPECT_EQ(Items(main), std::vector<std::string>{chosen});
  });
  EXPECT_TRUE(SettingsPath().ends_with(std::string("/") + kAppName + ".INI")) << SettingsPath();
}

TEST_F(FileListEditor, TwoAddsTakeTheirSortedPlacesWithAsciiCaseFolded) {
  // In plain byte order "C.log" would come first, as 'C' is 0x43 and 'a' is 0x61. With case folded
  // it compares as "c.log" and goes last, giving a, b, C.
  const std::string a = m_files / "a.log", b = m_files / "b.log", c = m_files / "C.log";
  WriteSettings(Section({Entry(0, b), Entry(1, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      auto first = AnswerFileDialog(c);
      editor.Add();
      auto second = AnswerFileDialog(a);
      editor.Add();
      // The second dialog starts with the pattern again, not with the file chosen before.
      EXPECT_EQ(second->fileName, "*.*");
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, b, c}));
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, a), Entry(1, b), Entry(2, c), Entry(3, kEnd)}));
    });
  });
}

TEST_F(FileListEditor, AddRefusesAListedPath) {
  const std::string listed = m_files / "Watch.log";
  // Kept as exact bytes, so the test notices any rewriting of the file and not just an additional
  // entry.
  const std::string before = Section({Entry(0, listed), Entry(1, kEnd)});
  WriteSettings(before);
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      AnswerFileDialog(listed);
      auto box = AnswerMessageBox();
      editor.Add();
      ASSERT_TRUE(box->opened);
      EXPECT_EQ(box->text, kAlreadyListed);
      EXPECT_EQ(box->caption, kAppName);
      EXPECT_EQ(box->icon, QMessageBox::NoIcon);
      EXPECT_EQ(box->buttons.size(), 1);
      EXPECT_EQ(box->owner, editor.Window());
      EXPECT_EQ(editor.Items(), std::vector<std::string>{listed});
      EXPECT_EQ(SettingsBytes(), before);
      EXPECT_TRUE(editor.Window()->isVisible());
    });
  });
}

// A longer path that begins with a listed one, and one that differs in letter case only (Linux
// names are case-sensitive), are other files.
TEST_F(FileListEditor, AddTakesPathsThatOnlyResembleAListedOne) {
  const std::string listed = m_files / "Watch.log", otherCase = m_files / "WATCH.LOG";
  WriteSettings(Section({Entry(0, listed), Entry(1, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      // One prepared answer covers both adds: if either were refused as already listed, this box
      // would open.
      auto box = AnswerMessageBox();
      AnswerFileDialog(listed + ".1");
      editor.Add();
      AnswerFileDialog(otherCase);
      editor.Add();
      EXPECT_FALSE(box->opened);
      // "WATCH.LOG" and "Watch.log" are equal once case is folded. The upper-case one is expected
      // first although it was added last, which agrees with byte order. The path ending in ".1"
      // follows the shorter one it begins with.
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{otherCase, listed, listed + ".1"}));
      EXPECT_EQ(SettingsBytes(),
                Section({Entry(0, otherCase), Entry(1, listed), Entry(2, listed + ".1"), Entry(3, kEnd)}));
    });
  });
}

TEST_F(FileListEditor, CancelledFileDialogChangesNothing) {
  const std::string before = Section({Entry(0, m_files / "a.log"), Entry(1, kEnd)});
  WriteSettings(before);
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      // Prepared only to show that cancelling is silent and brings up no refusal.
      auto box = AnswerMessageBox();
      auto seen = CancelFileDialog();
      editor.Add();
      EXPECT_TRUE(seen->opened);
      EXPECT_FALSE(box->opened);
      EXPECT_EQ(editor.Items(), std::vector<std::string>{m_files / "a.log"});
      EXPECT_EQ(SettingsBytes(), before);
      EXPECT_TRUE(editor.Window()->isVisible());
    });
  });
}

// A path of `length` bytes under folder, through existing folders of at most 200-byte names.
std::string PathOfLength(const std::filesystem::path& folder, std::size_t length) {
  // The length must exceed the folder's own length by at least two, for a slash and one letter;
  // otherwise the unsigned subtractions below wrap round.
  std::string path = folder.string();
  // Here rest is what remains for names after one more slash. With a 20-byte folder and length
  // 1023 it goes 1002, 801, 600, 399, 198, so four folders of 200 letters are made and the file
  // name gets 198. Taking at most rest - 2 leaves room for the next slash and one letter: a rest
  // of 201 makes a folder of 199 and a file name of 1.
  for (std::size_t rest = length - path.size() - 1; rest > 200; rest = length - path.size() - 1) {
    path += "/" + std::string(std::min<std::size_t>(200, rest - 2), 'd');
    std::filesystem::create_directories(path);
  }
  // The last name fills the path to exactly the wanted length. Just its folders exist; the file is
  // not created.
  return path + "/" + std::string(length - path.size() - 1, 'f');
}

TEST_F(FileListEditor, AddRefusesANameThePathBuffersOrTheSettingsFileCannotHold) {
  struct Row {
    const char* name;
    std::string path;
    bool refused;
  };
  // The first two rows pin the limit: 1023 bytes are accepted, one more is refused. A line feed
  // would end the entry's line in the settings file and cut the path in two, while a CR stays
  // inside the line.
  const Row rows[] = {
      {"1023 bytes", PathOfLength(m_files.path(), 1023), false},
      {"1024 bytes", PathOfLength(m_files.path(), 1024), true},
      {"line feed", m_files / "two\nlines.log", true},
      {"CR, which reads back whole", m_files / "c\rr.log", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty list, so a path accepted by an earlier row can't affect the
    // next.
    WriteSettings(Section({Entry(0, kEnd)}));
    WithMainWindow([&](CTailDlg& main) {
      WithEditor(main, [&](Editor& editor) {
        // The box is prepared for accepted rows too, so that an unexpected refusal is recorded.
        auto box = AnswerMessageBox();
        auto seen = AnswerFileDialog(row.path);
        editor.Add();
        EXPECT_TRUE(seen->opened);
        EXPECT_EQ(box->opened, row.refused);
        if (row.refused) {
          EXPECT_EQ(box->text, kCannotStore);
          EXPECT_TRUE(editor.Items().empty());
          EXPECT_EQ(SettingsBytes(), Section({Entry(0, kEnd)}));
        } else {
          EXPECT_EQ(editor.Items(), std::vector<std::string>{row.path});
          EXPECT_EQ(SettingsBytes(), Section({Entry(0, row.path), Entry(1, kEnd)}));
        }
      });
    });
    // An accepted row leaves its message box answer unused. It has to go before the next row
    // prepares its own, as TearDown runs only after the whole table.
    ClearAnswers();
  }
}

// No buffer of the program holds such a value, so it is not listed; but it is the user's, and
// every save keeps it after the listed paths.
TEST_F(FileListEditor, StoredPathTooLongForThePathBuffersIsNotListedButKeptByEverySave) {
  // The slash and 1023 letters make 1024 bytes, the shortest length that adding refuses.
  const std::string tooLong = "/" + std::string(1023, 'x');
  const std::string a = m_files / "a.log", c = m_files / "c.log", added = m_files / "b.log";
  WriteSettings(Section({Entry(0, a), Entry(1, tooLong), Entry(2, c), Entry(3, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      // The path stored behind the long one is still listed, so a value that can't be held is
      // skipped and doesn't end the reading.
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, c}));
      editor.ClickItem(0);
      editor.Delete();
      // The two remaining paths take FILE000 and FILE001 and the marker moves up to FILE002. A
      // save overwrites keys but doesn't remove those beyond the new marker, so the old marker
      // stays under FILE003.
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, c), Entry(1, tooLong), Entry(2, kEnd), Entry(3, kEnd)}));
      auto seen = AnswerFileDialog(added);
      editor.Add();
      // With three paths again, the new marker lands on FILE003, where the leftover was.
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, added), Entry(1, c), Entry(2, tooLong), Entry(3, kEnd)}));
    });
    EXPECT_EQ(Items(main), (std::vector<std::string>{added, c}));
  });
}

// A CR inside a stored path reads back whole, so every save writes it back whole, and it can be
// removed like any other.
TEST_F(FileListEditor, StoredPathWithACrInsideIsSavedWholeAndCanBeRemoved) {
  const std::string a = m_files / "a.log", cr = m_files / "c\rr.log", added = m_files / "b.log";
  WriteSettings(Section({Entry(0, a), Entry(1, cr), Entry(2, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      auto seen = AnswerFileDialog(added);
      editor.Add();
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, a), Entry(1, added), Entry(2, cr), Entry(3, kEnd)}));
      // The path with the CR is now the third row, because the added one was sorted in before it.
      editor.ClickItem(2);
      editor.Delete();
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, added}));
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, a), Entry(1, added), Entry(2, kEnd), Entry(3, kEnd)}));
    });
  });
}

// The list never shows a change that was not stored: after a refused save it shows what the file
// holds, here what another instance wrote meanwhile.
TEST_F(FileListEditor, ListShowsWhatTheFileHoldsWhenASaveIsRefused) {
  const std::string a = m_files / "a.log", b = m_files / "b.log", c = m_files / "c.log";
  const std::string added = m_files / "added.log";
  WriteSettings(Section({Entry(0, a), Entry(1, b), Entry(2, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      const std::string stored = Section({Entry(0, a), Entry(1, c), Entry(2, kEnd)});
      // Written after the editor has loaded a and b, so its list is out of date from here on.
      WriteSettings(stored);
      // A folder where the lock belongs is a lock that cannot be taken: every save is refused.
      std::filesystem::create_directory(SettingsPath() + ".lock");
      editor.ClickItem(1);
      editor.Delete();
      // The click was on b, yet c appears without having been added here: the list was read again
      // from the file after the refused save.
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, c}));
      auto seen = AnswerFileDialog(added);
      editor.Add();
      // The dialog did open and return a path, so it was the save that failed and not the choice.
      EXPECT_TRUE(seen->opened);
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, c}));
      EXPECT_EQ(SettingsBytes(), stored);
    });
  });
}

TEST_F(FileListEditor, EnterRunsTheFocusedButtonElseAdd) {
  const std::string chosen = m_files / "a.log";
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      editor.Control(IDC_FILE_LIST)->setFocus(Qt::TabFocusReason);
      // The list doesn't use Enter itself, so the key goes to the default button, which is the add
      // button.
      auto seen = AnswerFileDialog(chosen);
      PressKey(editor.Control(IDC_FILE_LIST), Qt::Key_Return);
      EXPECT_TRUE(seen->opened);
      EXPECT_EQ(editor.Items(), std::vector<std::string>{chosen});
      EXPECT_TRUE(editor.Window()->isVisible());

      // On "削除" Enter deletes, here without a selection; no file dialog opens.
      auto unexpected = CancelFileDialog();
      // Two answers are pending: the box must be used and the file dialog must not. If Enter went
      // to the default button here as well, the file dialog would open instead.
      auto box = AnswerMessageBox();
      editor.Control(IDC_DELETE)->setFocus(Qt::TabFocusReason);
      PressKey(editor.Control(IDC_DELETE), Qt::Key_Return);
      EXPECT_TRUE(box->opened);
      EXPECT_EQ(box->text, kChooseOne);
      EXPECT_FALSE(unexpected->opened);
      EXPECT_TRUE(editor.Window()->isVisible());
    });
  });
}

TEST_F(FileListEditor, DeleteNeedsASelectionAndRemovesOnlyThatPath) {
  const std::string a = m_files / "a.log", b = m_files / "b.log", c = m_files / "c.log";
  // Stored out of order on purpose: the list shows the paths sorted, and the save after the
  // deletion writes them in that order.
  WriteSettings(Section({Entry(0, c), Entry(1, a), Entry(2, b), Entry(3, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, b, c}));
      EXPECT_EQ(editor.List().GetCurSel(), LB_ERR);
      auto box = AnswerMessageBox();
      editor.Delete();
      ASSERT_TRUE(box->opened);
      EXPECT_EQ(box->text, kChooseOne);
      EXPECT_EQ(box->caption, kAppName);
      EXPECT_EQ(box->icon, QMessageBox::NoIcon);
      EXPECT_EQ(box->buttons.size(), 1);
      EXPECT_EQ(box->owner, editor.Window());
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, b, c}));

      editor.ClickItem(1);
      ASSERT_EQ(editor.List().GetCurSel(), 1);
      // Must stay unopened, since a row is selected now. It is cleared afterwards so that the next
      // message box is answered by the one prepared for it.
      auto none = AnswerMessageBox();
      editor.Delete();
      EXPECT_FALSE(none->opened);
      ClearAnswers();
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, c}));
      EXPECT_EQ(editor.List().GetCurSel(), LB_ERR);
      // The middle path is gone and c moves from FILE002 to FILE001 in sorted order. The marker
      // now stands under FILE002, with the old one left under FILE003.
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, a), Entry(1, c), Entry(2, kEnd), Entry(3, kEnd)}));
      EXPECT_TRUE(editor.Window()->isVisible());

      // The selection went with the removed path.
      auto again = AnswerMessageBox();
      editor.Delete();
      EXPECT_TRUE(again->opened);
      EXPECT_EQ(editor.Items(), (std::vector<std::string>{a, c}));
    });
  });
}

TEST_F(FileListEditor, DeletingTheOnlyPathLeavesTheEndMarkerUnderFile000) {
  const std::string only = m_files / "only.log";
  WriteSettings(Section({Entry(0, only), Entry(1, kEnd)}));
  WithMainWindow([&](CTailDlg& main) {
    WithEditor(main, [&](Editor& editor) {
      editor.ClickItem(0);
      editor.Delete();
      EXPECT_TRUE(editor.Items().empty());
      // The marker replaces the path under FILE000, and the old one stays under FILE001. Reading
      // stops at the first, so the list is empty.
      EXPECT_EQ(SettingsBytes(), Section({Entry(0, kEnd), Entry(1, kEnd)}));
    });
    EXPECT_TRUE(Items(main).empty());
  });
}

TEST_F(FileListEditor, ClosingDropsACommandLineFileThatIsNotStored) {
  const std::string stored = File("stored.log", "stored\n");
  const std::string named = File("named.log", "named on the command line\n");
  WriteSettings(Section({Entry(0, stored), Entry(1, kEnd)}));
  SetCommandLine({"lvane", named});
  WithMainWindow([&](CTailDlg& main) {
    ASSERT_TRUE(WaitFor([&] { return ViewShows(main, "named on the command line"); }));
    // The selector also offers the file from the command line, although the settings don't hold
    // it.
    EXPECT_EQ(Items(main), (std::vector<std::string>{named, stored}));
    const std::string title = main.GetWindowText();
    // The shared state of the last read is noted before the editor opens, to show below that
    // closing it doesn't reset or repeat that read.
    const FileTime mtime = g_lastMtime;
    const std::int64_t size = g_lastSize;

    WithEditor(main, [&](Editor& editor) { EXPECT_EQ(editor.Items(), std::vector<std::string>{stored}); });
    EXPECT_EQ(Items(main), std::vector<std::string>{stored});
    // The refilled selector has no row for the followed file, so nothing is selected. The file
    // itself stays current: g_curFile, the title and the text are unchanged.
    EXPECT_EQ(Selector(main).GetCurSel(), CB_ERR);
    EXPECT_EQ(Selector(main).GetWindowText(), "");
    EXPECT_STREQ(g_curFile, named.c_str());
    EXPECT_EQ(g_lastMtime, mtime);
    EXPECT_EQ(g_lastSize, size);
    EXPECT_EQ(main.GetWindowText(), title);
    EXPECT_TRUE(ViewShows(main, "named on the command line"));
  });
}

TEST_F(FileListEditor, RemovingTheCurrentFileLeavesNoSelectionButKeepsWatchingIt) {
  const std::string current = File("current.log", "current\n");
  const std::string other = File("other.log", "other\n");
  WriteSettings(Section({Entry(0, current), Entry(1, other), Entry(2, kEnd), "CUR_FILE=" + current}));
  WithMainWindow([&](CTailDlg& main) {
    ASSERT_TRUE(WaitFor([&] { return ViewShows(main, "current"); }));
    EXPECT_EQ(Selector(main).GetWindowText(), current);
    const std::string title = main.GetWindowText();

    WithEditor(main, [&](Editor& editor) {
      editor.ClickItem(0);
      editor.Delete();
    });
    // Deleting rewrites the numbered entries and leaves CUR_FILE alone, even though it names the
    // path just removed.
    EXPECT_EQ(SettingsBytes(), Section({Entry(0, other), Entry(1, kEnd), Entry(2, kEnd), "CUR_FILE=" + current}));
    EXPECT_EQ(Items(main), std::vector<std::string>{other});
    EXPECT_EQ(Selector(main).GetCurSel(), CB_ERR);
    EXPECT_EQ(Selector(main).GetWindowText(), "");
    EXPECT_STREQ(g_curFile, current.c_str());
    EXPECT_EQ(main.GetWindowText(), title);
    EXPECT_TRUE(ViewShows(main, "current"));

    // Unchanged text could also mean that watching had stopped. A line appended now reaches the
    // view only if the removed file is still being read.
    AppendBytes(current, "still watched\n");
    EXPECT_TRUE(WaitFor([&] { return ViewShows(main, "still watched"); }));
  });
}

// Nothing is read when the editor closes. The stored file has the time and size of the file on
// show, but it is another file, so the next tick's change test reads it.
TEST_F(FileListEditor, ClosingSelectsTheStoredCurrentFileAndShowsItAtTheNextTick) {
  const std::string shown = File("shown.log", "AAAA\n");
  const std::string stored = File("stored.log", "BBBB\n");
  // Both files are 5 bytes long, and now their times match too, so neither size nor time can tell
  // them apart.
  std::filesystem::last_write_time(stored, std::filesystem::last_write_time(shown));
  WriteSettings(Section({Entry(0, shown), Entry(1, stored), Entry(2, kEnd), "CUR_FILE=" + stored}));
  // The command line wins over CUR_FILE at the start, so the window shows one file while the
  // settings name the other.
  SetCommandLine({"lvane", shown});
  WithMainWindow([&](CTailDlg& main) {
    ASSERT_TRUE(WaitFor([&] { return ViewShows(main, "AAAA"); }));
    const std::string title = main.GetWindowText();
    const FileTime mtime = g_lastMtime;

    // The body is empty: opening and closing the editor is enough to fill the selector anew and
    // switch to the stored file.
    WithEditor(main, [&](Editor&) {});
    EXPECT_EQ(Selector(main).GetCurSel(), 1);
    EXPECT_EQ(Selector(main).GetWindowText(), stored);
    // The path has switched already, while the time, text and title still belong to the old file.
    // These checks follow the closing directly, without waiting, because the next tick ends this
    // state.
    EXPECT_STREQ(g_curFile, stored.c_str());
    EXPECT_EQ(g_lastMtime, mtime);
    EXPECT_TRUE(ViewShows(main, "AAAA"));
    EXPECT_EQ(main.GetWindowText(), title);

    EXPECT_TRUE(WaitFor([&] { return ViewShows(main, "BBBB"); }));
    // The new file's text replaces the old text and is not appended to it.
    EXPECT_FALSE(ViewShows(main, "AAAA"));
  });
}

}  // namespace
