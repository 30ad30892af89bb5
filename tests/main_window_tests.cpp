// The main window: its template, start-up state, keys, command line, system menu, About box,
// icons and painting.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "about_dlg.h"
#include "icon_position.h"
#include "icons.h"
#include "no_display_text.h"
#include "platform/testing.h"
#include "resource.h"
#include "shared_state.h"
#include "support/dialog_pixels.h"
#include "support/program_test.h"
#include "support/scoped_environment.h"
#include "tail_app.h"

namespace {

// Adds nothing to ProgramTest. It gives these tests their group name and is the base of the
// parameterised CommandLine fixture below.
class MainWindow : public ProgramTest {};

// Gives the Qt widget behind a control, for what the tests read straight from Qt: geometry, focus,
// read-only state. Callers static_cast the result to a concrete Qt class, so the id must belong to
// a control of that class.
QWidget* Widget(CWnd& dialog, int id) { return AfxWidgetOf(&dialog.GetDlgItem(id)); }

// ---- Template ----

struct ControlRow {
  int id;
  int x, y, cx, cy;  // dialog units
  // Compared for the buttons only. The empty texts of the selector and the text view are
  // placeholders that no check reads.
  const char* text;
};

// The controls in template order, which is the tab order too (the group box takes no focus).
const ControlRow kMainControls[] = {
    {IDOK, 510, 7, 42, 14, "おわり"},       {IDC_FILE_COMBO, 27, 7, 358, 130, ""},
    {IDC_TEXT, 4, 27, 548, 181, ""},        {IDC_MORE, 388, 7, 41, 14, "もっと"},
    {IDC_NEWLINE, 442, 10, 26, 14, "改行"}, {IDC_TIMESTAMP, 468, 10, 26, 14, "時刻"},
};

// The order of kMainControls matters here: the focus starts on the first row's control, and each
// pass checks the focused widget and then presses Tab, so one control out of place fails its own
// row and those after it.
TEST_F(MainWindow, ControlsStandWhereTheTemplatePutsThemInTabOrder) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    QWidget* window = AfxWidgetOf(&dialog);
    const QFont font = window->font();
    // The template is 555 by 211 dialog units. DialogPixels converts them with the window's own
    // font, so the expected pixels follow whichever font the window took instead of being fixed
    // numbers.
    EXPECT_EQ(window->size(), DialogPixels(font, 555, 211));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_EQ(window->pos(), QPoint(0, 0));

    for (const ControlRow& row : kMainControls) {
      SCOPED_TRACE(row.id);
      QWidget* control = Widget(dialog, row.id);
      ASSERT_NE(control, nullptr);
      const QRect expected = DialogPixels(font, row.x, row.y, row.cx, row.cy);
      EXPECT_EQ(control->pos(), expected.topLeft());
      EXPECT_EQ(control->width(), expected.width());
      if (row.id != IDC_FILE_COMBO) {  // the selector's height includes its dropped list
        EXPECT_EQ(control->height(), expected.height());
      }
      if (row.id != IDC_FILE_COMBO && row.id != IDC_TEXT) {
        EXPECT_EQ(dialog.GetDlgItem(row.id).GetWindowText(), row.text);
      }
      // Tab walks the controls in template order.
      QWidget* focus = QApplication::focusWidget();
      // A compound control may keep the focus in an inner child widget, so an ancestor of the
      // focused widget counts as focused too.
      EXPECT_TRUE(focus == control || control->isAncestorOf(focus));
      PressKey(focus, Qt::Key_Tab);
    }
    EXPECT_TRUE(static_cast<QPushButton*>(Widget(dialog, IDOK))->isDefault());

    // The group box frames the two mark buttons and takes none of their clicks.
    auto* group = window->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "マーク行追加");
    EXPECT_EQ(group->geometry(), DialogPixels(font, 435, 0, 65, 27));
    EXPECT_TRUE(group->geometry().contains(Widget(dialog, IDC_NEWLINE)->geometry()));
    EXPECT_TRUE(group->geometry().contains(Widget(dialog, IDC_TIMESTAMP)->geometry()));
    // childAt gives the topmost child at a point. If the group box were stacked above the buttons
    // it would be returned here, and it would take their clicks.
    EXPECT_EQ(window->childAt(Widget(dialog, IDC_NEWLINE)->geometry().center()), Widget(dialog, IDC_NEWLINE));

    // The lamp's rectangle lies in the margin left of the selector, clear of every control.
    const QRect lamp(15, 17, 15, 8);
    // Only direct children are compared, because geometry() is relative to the parent and the
    // lamp's rectangle is in window coordinates. The group box is left out of the check.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_FALSE(child->geometry().intersects(lamp) && child != group) << child->metaObject()->className();
    // Escape ends the dialog, and with it the RunMainWindow call. Each body has to end its window
    // in some way, since the call gives back the dialog's result.
    PressKey(window, Qt::Key_Escape);
  });
}

TEST_F(MainWindow, TextViewIsReadOnlyUnwrappedWithItsScrollBarOnTheLeft) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    auto* view = static_cast<QPlainTextEdit*>(Widget(dialog, IDC_TEXT));
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    QScrollBar* shown = nullptr;
    // The bar is looked for among all scroll bars by orientation and visibility, so the test does
    // not depend on which object the view uses for it. With no visible vertical bar, shown stays
    // null and the next assertion reports it.
    for (QScrollBar* bar : view->findChildren<QScrollBar*>())
      if (bar->orientation() == Qt::Vertical && bar->isVisible()) shown = bar;
    ASSERT_NE(shown, nullptr);
    // The bar may be nested in a container inside the view, so its corner is mapped to the view's
    // coordinates before it is compared with the middle.
    EXPECT_LT(shown->mapTo(view, QPoint(0, 0)).x(), view->width() / 2);

    // Enter in the view changes nothing and does not end the window; Tab moves on.
    dialog.GetDlgItem(IDC_TEXT).SetWindowText("a\r\nb\r\n");
    view->setFocus();
    // The default button is IDOK, so an Enter that the view let through to the dialog would end
    // the window.
    PressKey(view, Qt::Key_Return);
    EXPECT_TRUE(dialog.HasWindow());
    EXPECT_EQ(dialog.GetDlgItem(IDC_TEXT).GetWindowText(), "a\r\nb\r\n");
    PressKey(view, Qt::Key_Tab);
    // IDC_MORE follows IDC_TEXT in kMainControls. A view that kept Tab for itself would hold the
    // focus here.
    EXPECT_EQ(QApplication::focusWidget(), Widget(dialog, IDC_MORE));
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// ---- Keys and the end ----

TEST_F(MainWindow, EnterAtStartPressesTheDefaultButton) {
  CTailDlg dialog;
  const int result = RunMainWindow(dialog, [&] {
    QWidget* done = Widget(dialog, IDOK);
    // No key has been pressed yet, so this is the focus the start-up itself sets.
    EXPECT_EQ(QApplication::focusWidget(), done);
    PressKey(done, Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
}

// Each way of closing gets a dialog of its own. No settings are written beforehand, so a file
// found at the end could only come from the program.
TEST_F(MainWindow, EscapeAndTheCloseBoxEndWithCancelAndSaveNothing) {
  for (const bool closeBox : {false, true}) {
    CTailDlg dialog;
    const int result = RunMainWindow(dialog, [&] {
      EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ");
      if (closeBox)
        AfxWidgetOf(&dialog)->close();
      else
        PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The dialog is local to the loop body, so a main window pointer left set would dangle after
    // this pass.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
}

// ---- Start-up ----

TEST_F(MainWindow, StartsWithTheStoredListAndCurrentFile) {
  // The paths are stored as b, A, c and must come out as A, b, c, so the current file b, stored
  // first, is selected at index 1. The __PUMEOF___ entry closes the stored list and must not show
  // up as an item.
  WriteSettings(
      "[LVANE_FILES]\nFILE000=/logs/b.log\nFILE001=/logs/A.log\nFILE002=/logs/c.log\n"
      "FILE003=__PUMEOF___\nCUR_FILE=/logs/b.log\n");
  // Kept to show that a start followed by Escape leaves the file the same byte for byte.
  const std::string before = SettingsBytes();
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{"/logs/A.log", "/logs/b.log", "/logs/c.log"}));
    EXPECT_EQ(Selector(dialog).GetCurSel(), 1);
    EXPECT_STREQ(g_curFile, "/logs/b.log");
    EXPECT_EQ(View(dialog).GetWindowText(), "") << "nothing is read before the first tick";
    EXPECT_TRUE(AfxWidgetOf(&dialog)->acceptDrops());
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(SettingsBytes(), before);
}

struct CommandLineRow {
  const char* name;
  std::vector<std::string> arguments;  // after the program path
  const char* curFile;                 // CUR_FILE stored, or nullptr
  const char* expectedCurrent;
  // -1 means that nothing is selected. It goes with an empty expectedCurrent.
  int expectedSelection;
  std::vector<std::string> expectedItems;
};

// The list that each row starts from. [LVANE_FILES] is the last section in it, so a CUR_FILE line
// appended by the test falls into that section.
const char kStored[] = "[LVANE_FILES]\nFILE000=/logs/a.log\nFILE001=/logs/b.log\nFILE002=__PUMEOF___\n";

// The rows show one choice: a single argument that is neither empty nor too long becomes the
// current file and is added to the list if it is not there; otherwise CUR_FILE counts, but only if
// the list holds exactly that path. For example, /tmp/my file.log sorts after the two stored paths
// and so gets index 2.
const CommandLineRow kCommandLines[] = {
    {"QuotedPathWithBlank",
     {"/tmp/my file.log"},
     nullptr,
     "/tmp/my file.log",
     2,
     {"/logs/a.log", "/logs/b.log", "/tmp/my file.log"}},
    {"SecondArgumentIgnoresTheLine",
     {"/tmp/x.log", "/tmp/y.log"},
     "/logs/b.log",
     "/logs/b.log",
     1,
     {"/logs/a.log", "/logs/b.log"}},
    {"ProgramPathAloneKeepsTheRestored", {}, "/logs/b.log", "/logs/b.log", 1, {"/logs/a.log", "/logs/b.log"}},
    {"EmptyArgumentTakesNothing", {""}, "/logs/a.log", "/logs/a.log", 0, {"/logs/a.log", "/logs/b.log"}},
    // Linux names are case-sensitive: another case is another file.
    {"OtherCaseIsAnotherFile",
     {"/LOGS/A.LOG"},
     nullptr,
     "/LOGS/A.LOG",
     0,
     {"/LOGS/A.LOG", "/logs/a.log", "/logs/b.log"}},
    {"CurFileInAnotherCaseIsNotListed", {}, "/LOGS/B.LOG", "", -1, {"/logs/a.log", "/logs/b.log"}},
    {"CommandLineWinsOverTheRestored",
     {"/logs/a.log"},
     "/logs/b.log",
     "/logs/a.log",
     0,
     {"/logs/a.log", "/logs/b.log"}},
    {"UnlistedCurFileSelectsNothing", {}, "/elsewhere.log", "", -1, {"/logs/a.log", "/logs/b.log"}},
    {"TooLongArgumentIsRefused",
     {"/" + std::string(1100, 'x')},
     "/logs/a.log",
     "/logs/a.log",
     0,
     {"/logs/a.log", "/logs/b.log"}},
};

class CommandLine : public MainWindow, public ::testing::WithParamInterface<CommandLineRow> {};

TEST_P(CommandLine, ChoosesTheCurrentFile) {
  const CommandLineRow& row = GetParam();
  std::string settings = kStored;
  // With nullptr the key is missing altogether, which is not the same as an empty CUR_FILE.
  if (row.curFile) settings += std::string("CUR_FILE=") + row.curFile + "\n";
  WriteSettings(settings);
  // The program path takes the first place, as in argv. The row with one empty argument therefore
  // passes two entries, and the row with none passes one.
  std::vector<std::string> arguments{"/usr/bin/lvane"};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
  SetCommandLine(arguments);

  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_STREQ(g_curFile, row.expectedCurrent);
    EXPECT_EQ(Selector(dialog).GetCurSel(), row.expectedSelection);
    EXPECT_EQ(Items(dialog), row.expectedItems);
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  EXPECT_EQ(SettingsBytes(), settings) << "the command-line file is not stored";
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, ::testing::ValuesIn(kCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// There are no stored settings, so the list's one item can only come from the command line.
TEST_F(MainWindow, EmptyListWithCommandLineFileSelectsIt) {
  SetCommandLine({"lvane", "/tmp/only.log"});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_EQ(Items(dialog), std::vector<std::string>{"/tmp/only.log"});
    EXPECT_EQ(Selector(dialog).GetCurSel(), 0);
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// Stored values that no path buffer of the program can hold are refused, never cut.
TEST_F(MainWindow, StoredValuesTooLongForAPathAreRefused) {
  // 1501 characters, used both as a list entry and as CUR_FILE. The refused FILE000 must not end
  // the reading: FILE001 after it is still listed.
  const std::string longPath = "/" + std::string(1500, 'q');
  WriteSettings("[LVANE_FILES]\nFILE000=" + longPath + "\nFILE001=/logs/a.log\nCUR_FILE=" + longPath + "\n");
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    EXPECT_EQ(Items(dialog), std::vector<std::string>{"/logs/a.log"});
    EXPECT_EQ(Selector(dialog).GetCurSel(), -1);
    // Empty, not the first part of the long path: a cut path would name some other file.
    EXPECT_STREQ(g_curFile, "");
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// A settings file that is garbage, or cannot be written, never stops the program or shows a box.
TEST_F(MainWindow, BadSettingsFilesAreNeitherFatalNorReported) {
  // The length of 16 is given because the literal starts with a zero byte, where a constructor
  // that measures the text would stop. The section header lacks its closing bracket, one line is a
  // mebibyte long, and the last one is a lone equals sign.
  const std::string garbage = std::string("\x00\xff[LVANE_FILES\x01\n", 16) + std::string(1 << 20, 'z') + "\n=\n";
  for (const bool directory : {false, true}) {
    // The second pass puts a directory where the first one left a file, so the path is cleared
    // first. A directory there can be neither read nor written as a settings file.
    std::filesystem::remove_all(SettingsPath());
    if (directory)
      std::filesystem::create_directory(SettingsPath());
    else
      WriteSettings(garbage);
    SetCommandLine({"lvane", "/tmp/cmdline.log"});
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      EXPECT_EQ(Items(dialog), std::vector<std::string>{"/tmp/cmdline.log"});
      // Choosing it writes CUR_FILE; the failure is not reported.
      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));
      // A message box would be the active modal window in place of the dialog.
      EXPECT_EQ(ActiveModal(), AfxWidgetOf(&dialog));
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }
}

// With HOME pointing to a folder that does not exist (and no XDG_CONFIG_HOME), choosing a file
// cannot store it, and no folder is made there for it.
TEST_F(MainWindow, SettingsWriteMakesNoMissingHomeFolder) {
  const TempDir dir;
  const std::string log = dir / "a.log";
  WriteBytes(log, "a line\n");
  ScopedEnvironment environment;
  // XDG_CONFIG_HOME takes precedence over HOME as the place of the configuration, so it has to be
  // absent for HOME to matter.
  environment.Set("XDG_CONFIG_HOME", nullptr);
  environment.Set("HOME", (dir / "gone/home").c_str());
  SetCommandLine({"lvane", log});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));  // writes CUR_FILE
    EXPECT_EQ(ActiveModal(), AfxWidgetOf(&dialog));
    // The chosen file is read and shown although the choice could not be stored. Its line feed
    // reaches the view as a carriage return and line feed.
    EXPECT_EQ(View(dialog).GetWindowText(), "a line\r\n");
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
  // The upper of the two missing folders is checked, so creating any part of the path would be
  // noticed.
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

// The line printed when there is no display (the start itself: EndToEnd and ToolkitReliance).
TEST(NoDisplayText, IsJapaneseWhereTheMessagesLocaleIsJapanese) {
  const std::string japanese =
      "lvane: ウィンドウを表示するディスプレイがありません (DISPLAY, WAYLAND_DISPLAY)。起動しません。";
  const std::string english = "lvane: no display to show the window on (DISPLAY, WAYLAND_DISPLAY); not started.";
  // The language must be exactly ja, alone or followed by a territory or a modifier. "jam" shows
  // that comparing the first two letters is not enough, and nullptr stands for no locale at all.
  const std::pair<const char*, std::string> rows[] = {
      {"ja_JP.UTF-8", japanese}, {"ja_JP.eucJP", japanese}, {"ja", japanese}, {"ja@x", japanese}, {"C", english},
      {"C.UTF-8", english},      {"en_US.UTF-8", english},  {"jam", english}, {"", english},      {nullptr, english},
  };
  for (const auto& [locale, text] : rows) {
    SCOPED_TRACE(locale ? locale : "(none)");
    EXPECT_EQ(NoDisplayText("lvane", locale), text);
  }
}

// ---- System menu, About box, icons, painting ----

TEST_F(MainWindow, SystemMenuEndsWithTheAboutItem) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    const std::vector<CMenu::Item>& items = dialog.GetSystemMenu(FALSE)->Items();
    // Must stop the body here: with fewer than two items, the index size() - 2 below would wrap
    // around.
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].flags & MF_SEPARATOR);
    EXPECT_EQ(items.back().id, IDM_ABOUTBOX);
    EXPECT_EQ(items.back().text, "ﾊﾞｰｼﾞｮﾝ情報(Lvane) (&A)...");
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// The toolkit's own texts are Japanese like the program's in every locale (the tests run under
// C.UTF-8): the window commands.
TEST_F(MainWindow, ToolkitTextsAreJapaneseWhateverTheLocale) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    std::vector<std::string> commands;
    // Other commands in the menu are skipped. Those kept stay in menu order, so the comparison
    // below checks their order as well as their texts.
    for (const CMenu::Item& item : dialog.GetSystemMenu(FALSE)->Items())
      if (item.id == SC_RESTORE || item.id == SC_MOVE || item.id == SC_CLOSE) commands.push_back(item.text);
    EXPECT_EQ(commands, (std::vector<std::string>{"元に戻す(&R)", "移動(&M)", "閉じる(&C)"}));
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

TEST_F(MainWindow, AboutItemOfTheWindowMenuOpensTheAboutBox) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    QWidget* window = AfxWidgetOf(&dialog);
    // Both answers are set up before the right click, because the menu and then the About box run
    // inside the sendEvent call below, which returns only once both are closed.
    AnswerNextPopup([](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_NE(menu, nullptr);
      // The last action is the About item, as SystemMenuEndsWithTheAboutItem checks. Return then
      // triggers it as a user's key would.
      menu->setActiveAction(menu->actions().back());
      PressKey(menu, Qt::Key_Return);
    });
    AnswerNextModal([&](QWidget* about) {
      EXPECT_EQ(about->windowTitle(), "Lorvaneについて");
      EXPECT_EQ(about->parentWidget(), window);
      EXPECT_FALSE(dialog.IsWindowEnabled());
      // One pixel of difference is allowed, since the centres are whole pixels and an odd and an
      // even width cannot share one exactly.
      EXPECT_LE(std::abs(about->geometry().center().x() - window->geometry().center().x()), 1) << "centred";
      QStringList texts;
      for (QLabel* label : about->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
      EXPECT_TRUE(texts.contains("Lorvane Version 1.06"));
      auto* ok = about->findChild<QPushButton*>();
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(ok->text(), "OK");
      Click(ok);
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window, &rightClick);
    // The About box disabled its owner while it was open; the owner must take input again once it
    // has closed.
    EXPECT_TRUE(dialog.IsWindowEnabled());
    PressKey(window, Qt::Key_Escape);
  });
}

TEST_F(MainWindow, SystemCommandsCompareWithoutTheirLowFourBits) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    AnswerNextModal([](QWidget* about) {
      EXPECT_EQ(about->windowTitle(), "Lorvaneについて");
      PressKey(about, Qt::Key_Escape);
    });
    // The system uses the low four bits of a WM_SYSCOMMAND command for itself, so a handler has to
    // mask them off before comparing. The item's id with 0x7 added must still open the About box.
    dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 0x7);
    // Every other command gets the default handling.
    dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(dialog.IsIconic());
    // Ends the window in place of Escape, and shows that the default handling also ignores the low
    // bits.
    dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x3);
  });
}

// The window shows a picture drawn for each of both sizes, and a drag of the minimised window
// shows that same picture.
TEST_F(MainWindow, IconHasBothImagesAndIsTheDragImage) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    const QIcon shown = AfxWidgetOf(&dialog)->windowIcon();
    const HICON drag = reinterpret_cast<HICON>(dialog.SendMessage(WM_QUERYDRAGICON));
    ASSERT_NE(drag, nullptr);
    for (const int size : {16, 32}) {
      SCOPED_TRACE(size);
      // pixmap() can scale a larger picture down, so a pixmap of the right size would not prove
      // that the icon holds an image of that size.
      EXPECT_TRUE(shown.availableSizes().contains(QSize(size, size)));
      // Both images are brought to one pixel format, so that the comparison below is of colours
      // and not of storage.
      const QImage image = shown.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(image.size(), QSize(size, size));
      EXPECT_NE(image.pixel(0, 0), image.pixel(size / 2, size / 2)) << "a picture, not one colour";
      EXPECT_EQ(drag->icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32), image);
    }
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// The origin is half of the client size less the icon size plus one: (100 - 32 + 1) / 2 is 34 and
// (60 - 32 + 1) / 2 is 14, both cut to whole numbers. An empty client area gives -31 / 2, cut
// toward zero to -15.
TEST(MinimisedIcon, IsCentredInTheClientArea) {
  struct Row {
    RECT client;
    int x, y;
  };
  for (const Row& row : {Row{{0, 0, 100, 60}, 34, 14}, Row{{0, 0, 0, 0}, -15, -15}}) {
    const IconOrigin origin = CenteredIconOrigin(row.client, 32, 32);
    EXPECT_EQ(origin.x, row.x);
    EXPECT_EQ(origin.y, row.y);
  }
}

// ---- The application object ----

TEST_F(MainWindow, FailedNetworkStartUpShowsItsMessageAndEnds) {
  // Has to come before InitInstance, which is where the start-up fails.
  AfxFailSocketStartupForTesting(true);
  WriteSettings("[LVANE_FILES]\nFILE000=/logs/a.log\n");
  // The checks on the box run only if a box appears, so this flag is what catches a failure that
  // passes silently.
  bool shown = false;
  AnswerNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Windows ｿｹｯﾄの初期化に失敗しました。");
    EXPECT_EQ(box->windowTitle().toStdString(), AfxGetAppName());
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    shown = true;
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(shown);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  // The settings written above are unchanged, so the failed start stored nothing.
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/logs/a.log\n");
}

// InitInstance returns false after a normal run as well: the dialog has already run to its end
// inside it, and false tells the framework not to start a message loop. The return value therefore
// does not tell success from failure; the window seen by the handler does.
TEST_F(MainWindow, InitInstanceRunsTheMainWindowAndReturnsFalse) {
  AnswerNextModal([](QWidget* window) {
    EXPECT_EQ(window->windowTitle(), "Lorvane  by ぬれほ");
    // The pointer is set while the window runs and is null again once InitInstance has returned.
    EXPECT_NE(theApp.m_pMainWnd, nullptr);
    PressKey(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

}  // namespace
