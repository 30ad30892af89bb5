// The main window's text view changes only the lines that differ when its text is set again, and
// is then left exactly as replacing its whole text would leave it: the same document, caret,
// selection and scroll bars, also after the user selected or scrolled in between. On the screen
// it shows the pixels a new view of the same text shows.
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "resource.h"
#include "support/program_test.h"
#include "support/reference_snapshot.h"
#include "tail_reader.h"

namespace {

// The main window's template with none of its handlers: no timer changes the view.
class MainTemplateDialog : public CDialog {
 public:
  MainTemplateDialog() : CDialog(IDD_MAIN_DIALOG) {}
  CWnd& View() const { return GetDlgItem(IDC_TEXT); }
  QPlainTextEdit* Edit() const { return qobject_cast<QPlainTextEdit*>(AfxWidgetOf(&GetDlgItem(IDC_TEXT))); }
};

// Everything of the view that a user or the program can observe.
struct ViewState {
  QString document;  // with its block separators
  int blocks = 0;
  int position = 0;
  int anchor = 0;
  int topBlock = 0;
  int vValue = 0, vMax = 0, vPage = 0;
  int hValue = 0, hMax = 0, hPage = 0;
  int shownBarValue = 0, shownBarMax = 0;  // the bar at the left that the user sees
  std::string text;                        // GetWindowText
  int selStart = 0, selEnd = 0;            // EM_GETSEL
  bool operator==(const ViewState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ViewState& s) {
  return out << "{" << s.document.size() << " chars, " << s.blocks << " blocks, caret " << s.position << " anchor "
             << s.anchor << ", top block " << s.topBlock << ", v " << s.vValue << "/" << s.vMax << " page " << s.vPage
             << ", h " << s.hValue << "/" << s.hMax << " page " << s.hPage << ", shown bar " << s.shownBarValue << "/"
             << s.shownBarMax << ", " << s.text.size() << " bytes, sel " << s.selStart << "-" << s.selEnd << "}";
}

QScrollBar* ShownBar(QPlainTextEdit* edit) {
  for (QScrollBar* bar : edit->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical && bar->isVisible()) return bar;
  return nullptr;
}

ViewState StateOf(MainTemplateDialog& dialog) {
  QPlainTextEdit* edit = dialog.Edit();
  ViewState s;
  s.document = edit->document()->toRawText();
  s.blocks = edit->document()->blockCount();
  s.position = edit->textCursor().position();
  s.anchor = edit->textCursor().anchor();
  s.topBlock = edit->cursorForPosition(QPoint(0, 0)).blockNumber();
  s.vValue = edit->verticalScrollBar()->value();
  s.vMax = edit->verticalScrollBar()->maximum();
  s.vPage = edit->verticalScrollBar()->pageStep();
  s.hValue = edit->horizontalScrollBar()->value();
  s.hMax = edit->horizontalScrollBar()->maximum();
  s.hPage = edit->horizontalScrollBar()->pageStep();
  if (QScrollBar* shown = ShownBar(edit)) {
    s.shownBarValue = shown->value();
    s.shownBarMax = shown->maximum();
  }
  s.text = dialog.View().GetWindowText();
  dialog.View().SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s.selStart), reinterpret_cast<LPARAM>(&s.selEnd));
  return s;
}

// The view right after its text is set, and after the caret is put at the end and scrolled
// into view, as the main window shows a snapshot.
struct ShownStates {
  ViewState set;
  ViewState atEnd;
};

ShownStates Show(MainTemplateDialog& dialog, const std::string& text) {
  ShownStates states;
  dialog.View().SetWindowText(text.c_str());
  states.set = StateOf(dialog);
  dialog.View().SendMessage(EM_SETSEL, kTextBufferBytes, kTextBufferBytes);
  dialog.View().SendMessage(EM_SCROLLCARET);
  states.atEnd = StateOf(dialog);
  return states;
}

// A log another program writes: lines of every kind the reader and the view treat apart.
class RandomLog {
 public:
  RandomLog(unsigned seed, std::string path) : m_rng(seed), m_path(std::move(path)) {}

  // Changes the file the way a writer may, and gives what the view should show of it afterwards.
  std::string Step() {
    const int pick = Below(100);
    if (pick < 35) {
      Append(Lines(1 + Below(3)));
    } else if (pick < 50) {
      Append(Lines(20 + Below(300)));
    } else if (pick < 60) {
      Append(Line().substr(0, 1 + Below(40)));  // a line still being written
    } else if (pick < 68) {
      m_contents.resize(Below(static_cast<int>(m_contents.size()) + 1));
      WriteBytes(m_path, m_contents);
    } else if (pick < 76) {
      m_contents = Lines(Below(2000));
      WriteBytes(m_path, m_contents);
    } else if (pick < 80) {
      std::remove(m_path.c_str());
      m_contents.clear();
    }  // else nothing changed
    return SnapshotOf(m_path, static_cast<int64_t>(m_contents.size()));
  }

  // Starts the file larger than the tail window, so that every growth slides it.
  void Fill() {
    m_contents = Lines(1500);
    WriteBytes(m_path, m_contents);
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, std::max(n, 1) - 1)(m_rng); }

 private:
  void Append(const std::string& bytes) {
    m_contents += bytes;
    AppendBytes(m_path, bytes);
  }

  std::string Lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += Line() + (Below(4) == 0 ? "\r\n" : "\n");
    return lines;
  }

  std::string Line() {
    // Rare, since each one makes the view replace its whole text for as long as it is shown.
    if (Below(3000) == 0) return "a paragraph separator \u2029 inside";
    switch (Below(12)) {
      case 0: return "";
      case 1: return std::string(300 + Below(6000), 'w');  // wider than the view, and cut into pieces
      case 2: return "処理を開始しました ジョブ " + std::to_string(Below(1000));
      case 3: return "before a lone CR\rafter it";
      case 4: return std::string("text before a NUL") + '\0' + "hidden";
      case 5: {  // any bytes but the line feed and the end-of-text byte: broken UTF-8 too
        std::string bytes(1 + Below(60), ' ');
        for (char& c : bytes) {
          do c = static_cast<char>(Below(256));
          while (c == '\n' || c == 0x1A);
        }
        return bytes;
      }
      case 6: return "a line separator \u2028 inside";
      default:
        return "2026-12-18 09:00:" + std::to_string(Below(60)) + " INFO request " + std::to_string(Below(1 << 20)) +
               std::string(Below(80), '.');
    }
  }

  std::mt19937 m_rng;
  std::string m_path;
  std::string m_contents;
};

// What a user may do between two updates: select, move the caret, scroll either way.
void ActAsUser(MainTemplateDialog& dialog, RandomLog& random) {
  QPlainTextEdit* edit = dialog.Edit();
  const int last = edit->document()->characterCount() - 1;
  switch (random.Below(4)) {
    case 0: {
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(random.Below(last + 1));
      cursor.setPosition(random.Below(last + 1), QTextCursor::KeepAnchor);
      edit->setTextCursor(cursor);
      break;
    }
    case 1: edit->verticalScrollBar()->setValue(random.Below(edit->verticalScrollBar()->maximum() + 1)); break;
    case 2: edit->horizontalScrollBar()->setValue(random.Below(edit->horizontalScrollBar()->maximum() + 1)); break;
    default: break;
  }
}

class TextViewUpdate : public ProgramTest, public ::testing::WithParamInterface<unsigned> {};

// A random run of growth, partial lines, truncation, replacement and deletion, shown into one
// view, against a second view that is emptied before each text so that it replaces everything,
// and in the end against a new view given only the last text.
TEST_P(TextViewUpdate, LeavesTheViewAsReplacingTheWholeTextDoes) {
  RandomLog log(GetParam(), m_dir / "watched.log");
  log.Fill();
  std::string last;
  ShownStates followed;
  MainTemplateDialog updated;
  RunModal(updated, [&] {
    MainTemplateDialog replaced;
    RunModal(replaced, [&] {
      for (int step = 0; step < 40; ++step) {
        last = log.Step();
        ActAsUser(updated, log);
        followed = Show(updated, last);
        Show(replaced, "");
        const ShownStates reference = Show(replaced, last);
        EXPECT_EQ(followed.set, reference.set) << "step " << step << ", text set";
        EXPECT_EQ(followed.atEnd, reference.atEnd) << "step " << step << ", caret at the end";
        if (HasFailure()) break;
        if (log.Below(4) == 0) ProcessEventsFor(1);  // a paint now and then, which lays out what it shows
      }
      replaced.EndDialog(IDOK);
    });
    updated.EndDialog(IDOK);
  });
  MainTemplateDialog fresh;
  RunModal(fresh, [&] {
    const ShownStates reference = Show(fresh, last);
    EXPECT_EQ(followed.set, reference.set);
    EXPECT_EQ(followed.atEnd, reference.atEnd);
    fresh.EndDialog(IDOK);
  });
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextViewUpdate, ::testing::Range(1u, 13u));

// Marks every block of the view, so that a block that was kept rather than rebuilt shows.
void MarkBlocks(QPlainTextEdit* edit) {
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
    block.setUserState(block.blockNumber());
}

int KeptBlocks(QPlainTextEdit* edit) {
  int kept = 0;
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
    if (block.userState() >= 0) ++kept;
  return kept;
}

std::string Numbered(int first, int count) {
  std::string text;
  for (int n = first; n < first + count; ++n) text += "line " + std::to_string(n) + "\r\n";
  return text;
}

struct UpdateRow {
  const char* name;
  std::string before;
  std::string after;
  int keptLines;  // blocks of the old document still in the new one
};

void PrintTo(const UpdateRow& row, std::ostream* out) { *out << row.name; }

class TextViewUpdateKeeps : public ProgramTest, public ::testing::WithParamInterface<UpdateRow> {};

TEST_P(TextViewUpdateKeeps, TheLinesThatStay) {
  const UpdateRow& row = GetParam();
  MainTemplateDialog dialog;
  RunModal(dialog, [&] {
    Show(dialog, row.before);
    MarkBlocks(dialog.Edit());
    Show(dialog, row.after);
    EXPECT_EQ(dialog.View().GetWindowText(), row.after);
    EXPECT_EQ(KeptBlocks(dialog.Edit()), row.keptLines);
    dialog.EndDialog(IDOK);
  });
}

// 1000 lines and the empty block after the last line break.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextViewUpdateKeeps,
    ::testing::Values(UpdateRow{"SlidByOneLine", Numbered(0, 1000), Numbered(1, 1000), 1000},
                      UpdateRow{"SlidBySeveralLines", Numbered(0, 1000), Numbered(30, 1000), 971},
                      UpdateRow{"Grown", Numbered(0, 1000), Numbered(0, 1005), 1001},
                      UpdateRow{"PartialLastLineCompleted", Numbered(0, 1000) + "par",
                                Numbered(0, 1000) + "partial\r\n", 1001},
                      UpdateRow{"CutAtTheEnd", Numbered(0, 1000), Numbered(0, 10), 11},
                      UpdateRow{"OneLineInTheMiddleChanged", Numbered(0, 500) + "x\r\n" + Numbered(501, 499),
                                Numbered(0, 1000), 1000},
                      UpdateRow{"Unchanged", Numbered(0, 1000), Numbered(0, 1000), 1001},
                      UpdateRow{"NothingInCommon", Numbered(0, 1000), "ファイルが存在しません。", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The view's pixels as the screen shows them, read back without painting anything anew.
QImage ShownPixels(MainTemplateDialog& dialog) {
  QWidget* viewport = dialog.Edit()->viewport();
  QWidget* window = viewport->window();
  const QPoint at = viewport->mapTo(window, QPoint());
  return window->screen()->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height()).toImage();
}

// Shows the text as the main window shows a snapshot, and lets the paint that follows happen.
void ShowAndPaint(MainTemplateDialog& dialog, const std::string& text) {
  Show(dialog, text);
  ProcessEventsFor(50);
}

// A view updated line by line keeps the layouts of the lines it kept: what the screen shows must
// be what a new view of the same text shows.
TEST_P(TextViewUpdate, ShowsThePixelsOfANewViewOfTheSameText) {
  RandomLog log(GetParam(), m_dir / "watched.log");
  log.Fill();
  std::vector<std::string> texts;
  std::vector<QImage> shown;
  MainTemplateDialog updated;
  RunModal(updated, [&] {
    for (int step = 0; step < 12; ++step) {
      texts.push_back(log.Step());
      ActAsUser(updated, log);
      ShowAndPaint(updated, texts.back());
      shown.push_back(ShownPixels(updated));
    }
    updated.EndDialog(IDOK);
  });
  for (std::size_t step = 0; step < texts.size(); ++step) {
    MainTemplateDialog fresh;
    RunModal(fresh, [&] {
      ShowAndPaint(fresh, texts[step]);
      EXPECT_TRUE(ShownPixels(fresh) == shown[step]) << "step " << step;
      fresh.EndDialog(IDOK);
    });
  }
}

}  // namespace
