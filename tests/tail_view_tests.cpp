// The main window's tail view: what the text view and the title show after a read, the activity
// lamp as the window's pixels show it, the refresh tick and the file selector, and a file that
// another process writes while the window follows it.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>

#include <filesystem>
#include <string>
#include <vector>

#include "file_status.h"
#include "resource.h"
#include "shared_state.h"
#include "support/log_writer.h"
#include "support/program_test.h"
#include "support/reference_snapshot.h"
#include "support/window_title.h"

namespace {

constexpr char kMissing[] = "ファイルが存在しません。";
constexpr QChar kLoneCrMark(0x23CE);  // ⏎, the view's sign for a lone CR
constexpr char kEnd[] = "__PUMEOF___";

// Numbered lines of the given count, each ending with a line feed.
std::string Lines(int first, int count) {
  std::string text;
  for (int n = first; n < first + count; ++n) text += "line " + std::to_string(n) + " of the log\n";
  return text;
}

std::int64_t SizeOf(const std::string& path) { return QueryFileStatus(path.c_str()).size; }

void SetModificationTime(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The window's pixels from its backing store, as last drawn; grabbing repaints nothing.
QImage Pixels(CWnd& window) {
  QWidget* widget = AfxWidgetOf(&window);
  return widget->screen()->grabWindow(widget->winId()).toImage();
}

// The lamp's colours as COLORREF values (0x00BBGGRR).
constexpr COLORREF kRed = 0xFF;
constexpr COLORREF kGreen = 0xFF00;

// "" when the lamp shows `color` inside a one-pixel black frame on exactly its rectangle,
// left 15, top 17, right 30, bottom 25 (right and bottom exclusive), else what differs.
std::string LampDifference(const QImage& pixels, COLORREF color) {
  const QRgb field = qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFF;
  const QRgb black = 0;
  const RECT lamp = {15, 17, 30, 25};
  for (int y = lamp.top - 1; y <= lamp.bottom; ++y) {
    for (int x = lamp.left - 1; x <= lamp.right; ++x) {
      const QRgb pixel = pixels.pixel(x, y) & 0xFFFFFF;
      const bool outside = x < lamp.left || x >= lamp.right || y < lamp.top || y >= lamp.bottom;
      const bool ring = !outside && (x == lamp.left || x == lamp.right - 1 || y == lamp.top || y == lamp.bottom - 1);
      const bool right = outside ? pixel != black && pixel != field : pixel == (ring ? black : field);
      if (!right) {
        char where[96];
        std::snprintf(where, sizeof where, "pixel (%d, %d) is %06x", x, y, static_cast<unsigned>(pixel));
        return where;
      }
    }
  }
  return "";
}

class TailView : public ProgramTest {
 protected:
  std::string LogFile(const std::string& name, const std::string& bytes) {
    std::string path = m_files / name;
    WriteBytes(path, bytes);
    return path;
  }

  static QPlainTextEdit* TextWidget(CTailDlg& dialog) {
    return qobject_cast<QPlainTextEdit*>(AfxWidgetOf(&View(dialog)));
  }
  static QComboBox* SelectorWidget(CTailDlg& dialog) {
    return qobject_cast<QComboBox*>(AfxWidgetOf(&Selector(dialog)));
  }

  static void Tick(CTailDlg& dialog) { dialog.SendMessage(WM_TIMER, 1); }
  static void SelectionNotice(CTailDlg& dialog) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));
  }
  // Runs the main window with body inside its loop and ends it afterwards, also when body
  // stopped at a failed assertion.
  void Run(CTailDlg& dialog, const std::function<void()>& body) {
    RunMainWindow(dialog, [&] {
      body();
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }

  // The caret in the program's terms (a line break counts two); for texts of ASCII only.
  static std::pair<int, int> Selection(CTailDlg& dialog) {
    int start = -1;
    int end = -1;
    static_cast<CEdit&>(View(dialog)).GetSel(&start, &end);
    return {start, end};
  }

  // Every vertical bar of the view (the one shown on the left and the view's own) at its end.
  static bool ScrolledToEnd(CTailDlg& dialog) {
    bool any = false;
    for (QScrollBar* bar : TextWidget(dialog)->findChildren<QScrollBar*>()) {
      if (bar->orientation() != Qt::Vertical) continue;
      any = true;
      if (bar->value() != bar->maximum()) return false;
    }
    return any;
  }

  static bool LongEnoughToScroll(CTailDlg& dialog) { return TextWidget(dialog)->verticalScrollBar()->maximum() > 0; }

  static void ExpectCaretAtEnd(CTailDlg& dialog) {
    const int length = static_cast<int>(View(dialog).GetWindowText().size());
    EXPECT_EQ(Selection(dialog), std::make_pair(length, length)) << "the caret stands at the end, nothing selected";
    EXPECT_TRUE(TextWidget(dialog)->textCursor().atEnd());
    EXPECT_FALSE(TextWidget(dialog)->textCursor().hasSelection());
    EXPECT_TRUE(ScrolledToEnd(dialog)) << "the end of the text is in view";
  }

  // Chooses item `index` of the selector as a user does: the arrow opens the list, a click on
  // the item picks it. The list ignores a release that comes too soon after it opened, so the
  // click is repeated until the list closes.
  static void ChooseWithMouse(CTailDlg& dialog, int index) {
    QComboBox* combo = SelectorWidget(dialog);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(WaitFor([&] { return list->isVisible(); })) << "the list did not open";
    ASSERT_TRUE(WaitFor([&] {
      if (!list->isVisible()) return true;
      const QRect item = list->visualRect(combo->model()->index(index, 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
      return !list->isVisible();
    })) << "the click did not pick the item";
  }

  static std::string StoredCurFile() { return AfxGetApp()->GetProfileString("LVANE_FILES", "CUR_FILE", "<none>"); }

  TempDir m_files;
};

// ---- The view and the title after a read ----

TEST_F(TailView, FirstTickShowsCurrentFileWithCaretAtEndAndSizeInTitle) {
  const std::string path = LogFile("a.log", Lines(0, 300));
  SetCommandLine({"lvane", path});
  // What the window shows once initialised, before any tick.
  struct Dialog : CTailDlg {
    BOOL OnInitDialog() override {
      const BOOL result = CTailDlg::OnInitDialog();
      viewAtStart = View(*this).GetWindowText();
      titleAtStart = GetWindowText();
      return result;
    }
    std::string viewAtStart = "<not initialised>";
    std::string titleAtStart;
  } dialog;
  Run(dialog, [&] {
    ASSERT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == SnapshotOf(path); }));
    EXPECT_EQ(dialog.viewAtStart, "") << "nothing is read before the first tick";
    EXPECT_EQ(dialog.titleAtStart, "Lorvane  by ぬれほ");
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(SizeOf(path), path));
    EXPECT_TRUE(LongEnoughToScroll(dialog));
    ExpectCaretAtEnd(dialog);
  });
}

TEST_F(TailView, CrLfBreaksTheLineAndLoneCrStaysInsideItAndCopiesAsACr) {
  const std::string path = LogFile("a.log", "a\rb\nc\r\nlast\r");
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "a\rb\r\nc\r\nlast\r\r\n");
    const QTextDocument* document = TextWidget(dialog)->document();
    ASSERT_EQ(document->blockCount(), 4) << "three line breaks, then the empty last line";
    EXPECT_EQ(document->findBlockByNumber(0).text(), QString("a") + kLoneCrMark + "b");
    EXPECT_EQ(document->findBlockByNumber(1).text(), "c");
    EXPECT_EQ(document->findBlockByNumber(2).text(), QString("last") + kLoneCrMark);
    // The view's own font draws the mark: a mark that only a fallback font has, or none, may
    // show as a box.
    const QRawFont font = QRawFont::fromFont(TextWidget(dialog)->font());
    EXPECT_TRUE(font.supportsCharacter(kLoneCrMark.unicode())) << font.familyName().toStdString();
    ExpectCaretAtEnd(dialog);

    // Copied, the text is what was read: line feeds, and the lone CRs as CRs.
    PressKey(TextWidget(dialog), Qt::Key_A, Qt::ControlModifier);
    PressKey(TextWidget(dialog), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\rb\nc\nlast\r\n");
  });
}

TEST_F(TailView, TitleIsCutAt1023Characters) {
  // A path of 1010 bytes in folders of 200, since no single name may be that long.
  std::filesystem::path folder = m_files.path();
  while (folder.string().size() + 201 < 1010) folder /= std::string(200, 'd');
  std::filesystem::create_directories(folder);
  const std::string path = (folder / std::string(1010 - folder.string().size() - 1, 'f')).string();
  WriteBytes(path, "x\n");
  ASSERT_EQ(SizeOf(path), 2);
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "x\r\n");
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(2, path).substr(0, 1023));
  });
}

TEST_F(TailView, MissingFileShowsMessageUntilItAppears) {
  const std::string path = m_files / "later.log";
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), kMissing);
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ - 0KB (0byte) - " + path);
    static_cast<CEdit&>(View(dialog)).SetSel(0, 0);  // a read would show anew, with the caret at the end
    Tick(dialog);
    EXPECT_EQ(Selection(dialog), std::make_pair(0, 0)) << "a file still missing is not tried again";
    WriteBytes(path, "here\n");
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "here\r\n");
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(5, path));
  });
}

TEST_F(TailView, NoCurrentFileShowsMessageAndTitleEndsWithTwoBlanks) {
  CTailDlg dialog;
  Run(dialog, [&] {
    ASSERT_TRUE(WaitFor([&] { return View(dialog).GetWindowText() == kMissing; }));
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ - 0KB (0byte)  ");
  });
}

// ---- The lamp ----

TEST_F(TailView, LampIsRedForAWhileAfterAReadAndThenGreen) {
  const std::string path = LogFile("a.log", "one\n");
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    // The repaint the read asked for draws the lamp red, with what the read shows.
    AfxWidgetOf(&dialog)->repaint();
    EXPECT_EQ(LampDifference(Pixels(dialog), kRed), "");
    // The window answers meanwhile, and the lamp's timer turns it green at once.
    EXPECT_TRUE(WaitFor([&] { return LampDifference(Pixels(dialog), kGreen).empty(); })) << "green again soon";
  });
}

TEST_F(TailView, EveryPaintDrawsTheLampGreen) {
  CTailDlg dialog;
  Run(dialog, [&] {
    dialog.DrawLamp(kRed);
    EXPECT_EQ(LampDifference(Pixels(dialog), kRed), "");
    AfxWidgetOf(&dialog)->repaint();
    EXPECT_EQ(LampDifference(Pixels(dialog), kGreen), "");
  });
}

// ---- The refresh tick ----

TEST_F(TailView, TickThatFindsNoChangeLeavesLampViewAndTitleAlone) {
  const std::string path = LogFile("a.log", Lines(0, 300));
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    AfxWidgetOf(&dialog)->repaint();  // red, until the lamp's timer
    ASSERT_TRUE(WaitFor([&] { return LampDifference(Pixels(dialog), kGreen).empty(); })) << "the read's lamp ends";
    static_cast<CEdit&>(View(dialog)).SetSel(0, 4);  // the user's selection
    dialog.DrawLamp(kRed);                           // a lamp that a read would turn green
    const std::string title = dialog.GetWindowText();
    Tick(dialog);
    Tick(dialog);
    ProcessEventsFor(50);  // past the lamp's time after a read, had there been one
    EXPECT_EQ(Selection(dialog), std::make_pair(0, 4));
    EXPECT_EQ(LampDifference(Pixels(dialog), kRed), "");
    EXPECT_EQ(dialog.GetWindowText(), title);
  });
}

// The change test sees the nanoseconds of the modification time and the size, so a second
// write within the same second is shown; only a rewrite that keeps both is not seen.
TEST_F(TailView, TwoWritesWithinOneSecondBothReachTheView) {
  const std::string path = LogFile("a.log", "one\n");
  const time_t second = 1700000000;
  SetModificationTime(path, second, 100);
  if (QueryFileStatus(path.c_str()).mtime.nsec != 100) GTEST_SKIP() << "the file system keeps no nanoseconds";
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "one\r\n");

    WriteBytes(path, "two\n");
    SetModificationTime(path, second, 200);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "two\r\n") << "same second, same size, other nanoseconds";

    WriteBytes(path, "three\n");
    SetModificationTime(path, second, 200);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "three\r\n") << "same time, other size";
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(6, path));

    WriteBytes(path, "four!\n");
    SetModificationTime(path, second, 200);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "three\r\n") << "same time and size: no change to see";
  });
}

// Another file renamed into the path, with the same time to the nanosecond and the same size,
// is another file to the change test.
TEST_F(TailView, FileRenamedIntoThePathWithEqualTimeAndSizeIsShown) {
  const std::string path = LogFile("a.log", "old!\n");
  const std::string other = LogFile("a.log.new", "new!\n");
  SetModificationTime(path, 1700000000, 123456789);
  SetModificationTime(other, 1700000000, 123456789);
  ASSERT_EQ(QueryFileStatus(path.c_str()).mtime, QueryFileStatus(other.c_str()).mtime);
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "old!\r\n");
    std::filesystem::rename(other, path);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "new!\r\n");
  });
}

// ---- The file selector ----

class TailViewSelector : public TailView {
 protected:
  void SetUp() override {
    TailView::SetUp();
    m_a = LogFile("a.log", Lines(0, 300));
    m_b = LogFile("b.log", Lines(1000, 200));
    WriteSettings("[LVANE_FILES]\nFILE000=" + m_a + "\nFILE001=" + m_b + "\nFILE002=" + kEnd + "\nCUR_FILE=" + m_a +
                  "\n");
  }

  // The window after its first read has shown a.log.
  void RunShowingA(const std::function<void(CTailDlg&)>& body) {
    CTailDlg dialog;
    Run(dialog, [&] {
      Tick(dialog);
      ASSERT_EQ(View(dialog).GetWindowText(), SnapshotOf(m_a));
      body(dialog);
    });
  }

  void ExpectShowsB(CTailDlg& dialog) {
    EXPECT_STREQ(g_curFile, m_b.c_str());
    EXPECT_EQ(StoredCurFile(), m_b);
    EXPECT_EQ(View(dialog).GetWindowText(), SnapshotOf(m_b));
    EXPECT_EQ(dialog.GetWindowText(), MainWindowTitle(SizeOf(m_b), m_b));
    ExpectCaretAtEnd(dialog);
  }

  std::string m_a;
  std::string m_b;
};

TEST_F(TailViewSelector, ChoosingWithMouseStoresReadsAndShowsAtOnce) {
  RunShowingA([&](CTailDlg& dialog) {
    ChooseWithMouse(dialog, 1);
    ExpectShowsB(dialog);
  });
}

TEST_F(TailViewSelector, ChoosingWithKeyboardStoresReadsAndShowsAtOnce) {
  RunShowingA([&](CTailDlg& dialog) {
    PressKey(SelectorWidget(dialog), Qt::Key_Down);
    ExpectShowsB(dialog);
  });
}

TEST_F(TailViewSelector, ChoosingTheShownFileAgainStoresAndShowsItAnew) {
  RunShowingA([&](CTailDlg& dialog) {
    ChooseWithMouse(dialog, 1);
    static_cast<CEdit&>(View(dialog)).SetSel(0, 0);
    AfxGetApp()->WriteProfileString("LVANE_FILES", "CUR_FILE", m_a.c_str());
    ChooseWithMouse(dialog, 1);
    ExpectShowsB(dialog);  // read again although unchanged: the caret moved to the end
  });
}

TEST_F(TailViewSelector, SelectionByTheProgramRaisesNothing) {
  RunShowingA([&](CTailDlg& dialog) {
    static_cast<CEdit&>(View(dialog)).SetSel(0, 0);  // a read would put the caret at the end
    Selector(dialog).SetCurSel(1);
    EXPECT_EQ(Selection(dialog), std::make_pair(0, 0));
    EXPECT_STREQ(g_curFile, m_a.c_str());
    EXPECT_EQ(StoredCurFile(), m_a);
    EXPECT_EQ(View(dialog).GetWindowText(), SnapshotOf(m_a));
  });
}

TEST_F(TailViewSelector, NoticeThroughMessageTableSwitchesToSelectedItem) {
  RunShowingA([&](CTailDlg& dialog) {
    Selector(dialog).SetCurSel(1);
    SelectionNotice(dialog);
    ExpectShowsB(dialog);
  });
}

// A notice that yields no item to take (none selected, or one too long for a path) keeps the
// current file and stores nothing, but reads and shows the current file anew.
struct NoItemCase {
  const char* name;
  bool longItem;
};

void PrintTo(const NoItemCase& c, std::ostream* os) { *os << c.name; }

class TailViewNoItem : public TailViewSelector, public testing::WithParamInterface<NoItemCase> {};

TEST_P(TailViewNoItem, KeepsCurrentFileAndShowsItAnew) {
  RunShowingA([&](CTailDlg& dialog) {
    CComboBox& selector = Selector(dialog);
    if (GetParam().longItem) {
      const std::string tooLong = m_files / std::string(1100, 'z');
      selector.SetCurSel(selector.AddString(tooLong.c_str()));
    } else {
      selector.SetCurSel(-1);
    }
    AfxGetApp()->WriteProfileString("LVANE_FILES", "CUR_FILE", "elsewhere");
    static_cast<CEdit&>(View(dialog)).SetSel(0, 0);
    SelectionNotice(dialog);
    EXPECT_STREQ(g_curFile, m_a.c_str());
    EXPECT_EQ(StoredCurFile(), "elsewhere");
    EXPECT_EQ(View(dialog).GetWindowText(), SnapshotOf(m_a));
    ExpectCaretAtEnd(dialog);
  });
}

INSTANTIATE_TEST_SUITE_P(TailView, TailViewNoItem,
                         testing::Values(NoItemCase{"NoneSelected", false}, NoItemCase{"ItemTooLong", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A file that another process writes ----

struct FollowCase {
  const char* name;
  void (*script)(LogWriter&);
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

void AppendLines(LogWriter& writer, int first, int count, int pauseMs) {
  for (int n = first; n < first + count; ++n) {
    writer.Append(Lines(n, 1));
    writer.Pause(pauseMs);
  }
}

// Each script ends with the file larger than it ever was, or deleted, so that its final state
// differs from every earlier one in size or in being there at all.
const FollowCase kFollowCases[] = {
    {"WholeLines", [](LogWriter& w) { AppendLines(w, 0, 300, 2); }},
    {"PartialLines",
     [](LogWriter& w) {
       for (int n = 0; n < 150; ++n) {
         w.Append("begun " + std::to_string(n));
         w.Pause(2);
         w.Append(" and ended\n");
         w.Pause(1);
       }
       w.Append("left without its end");
     }},
    {"GrowsPastTheTailWindow",
     [](LogWriter& w) {
       const std::string lines = Lines(0, 2000);
       for (std::size_t at = 0; at < lines.size(); at += 3001) {
         w.Append(lines.substr(at, 3001));  // pieces that end inside a line
         w.Pause(3);
       }
     }},
    {"Truncation",
     [](LogWriter& w) {
       AppendLines(w, 0, 60, 2);
       w.Truncate(0);
       AppendLines(w, 100, 60, 2);
       w.Truncate(37);  // inside a line
       AppendLines(w, 200, 200, 1);
     }},
    {"DeletionAndRecreation",
     [](LogWriter& w) {
       AppendLines(w, 0, 60, 2);
       w.Remove();
       w.Pause(600);
       w.Recreate("anew\n");
       AppendLines(w, 100, 200, 2);
     }},
    {"EndsDeleted",
     [](LogWriter& w) {
       AppendLines(w, 0, 60, 2);
       w.Remove();
       w.Pause(20);
       w.Recreate("anew\n");
       AppendLines(w, 100, 60, 2);
       w.Remove();
     }},
};

class TailViewFollows : public TailView, public testing::WithParamInterface<FollowCase> {};

TEST_P(TailViewFollows, ViewEndsEqualToSnapshotOfFinalBytes) {
  const std::string path = LogFile("followed.log", "first line\n");
  SetCommandLine({"lvane", path});
  CTailDlg dialog;
  Run(dialog, [&] {
    LogWriter writer(path);
    GetParam().script(writer);
    // Reads follow one another as fast as they go while the writer works, besides the timer's.
    ASSERT_TRUE(WaitFor(
        [&] {
          Tick(dialog);
          return writer.Idle();
        },
        60000));
    EXPECT_EQ(writer.Failures(), 0);
    EXPECT_FALSE(writer.Lost());
    const bool present = std::filesystem::exists(path);
    ASSERT_EQ(present, writer.Contents().has_value());
    if (present) {
      ASSERT_EQ(ReadBytes(path), *writer.Contents()) << "the writer did as told";
    }

    // A read that began before the last change may show the final bytes with an older size;
    // the next tick sees the change and shows both.
    const std::string expected = SnapshotOf(path);
    const std::string title = MainWindowTitle(SizeOf(path), path);
    EXPECT_TRUE(
        WaitFor([&] { return View(dialog).GetWindowText() == expected && dialog.GetWindowText() == title; }, 10000))
        << "shown " << View(dialog).GetWindowText().size() << " bytes, expected " << expected.size() << "; title "
        << dialog.GetWindowText();
    if (present) ExpectCaretAtEnd(dialog);
  });
}

INSTANTIATE_TEST_SUITE_P(TailView, TailViewFollows, testing::ValuesIn(kFollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
