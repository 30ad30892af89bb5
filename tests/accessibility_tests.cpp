// The program as a screen reader sees it, through the toolkit's accessibility interfaces: every
// control named, the mark buttons described by their group, the lamp telling its state, and
// while a screen reader runs, the caret at the start of the newest line after every read.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <ostream>
#include <string>
#include <vector>

#include "file_list_dlg.h"
#include "platform/testing.h"
#include "resource.h"
#include "support/program_test.h"

namespace {

QAccessibleInterface* AccessibleOf(CWnd& wnd) { return QAccessible::queryAccessibleInterface(AfxWidgetOf(&wnd)); }

// The names of the objects that label this one.
std::vector<QString> LabelsOf(QAccessibleInterface* object) {
  std::vector<QString> labels;
  for (const auto& [label, relation] : object->relations(QAccessible::Label))
    labels.push_back(label->text(QAccessible::Name));
  return labels;
}

// The lamp: the main window's accessible child that no control stands behind.
QAccessibleInterface* Lamp(CTailDlg& dialog) {
  QAccessibleInterface* window = AccessibleOf(dialog);
  for (int i = 0; i < window->childCount(); ++i)
    if (QAccessibleInterface* child = window->child(i); child && !child->object()) return child;
  return nullptr;
}

class Accessibility : public ProgramTest {
 protected:
  void TearDown() override {
    AfxSetScreenReaderForTesting(false);
    ProgramTest::TearDown();
  }

  // Runs the main window on `path` with body inside its loop and ends it afterwards.
  void Run(CTailDlg& dialog, const std::string& path, const std::function<void()>& body) {
    SetCommandLine({"lvane", path});
    RunMainWindow(dialog, [&] {
      body();
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }

  static void Tick(CTailDlg& dialog) { dialog.SendMessage(WM_TIMER, 1); }
  TempDir m_files;
};

struct NamedControl {
  int id;
  QAccessible::Role role;
  const char* name;         // the accessible name, or what labels it where the name is its text
  const char* description;  // "" for none
};

// The selector's name is its text, as the toolkit has it for a combo box here; its label names it.
const NamedControl kMainControls[] = {
    {IDOK, QAccessible::Button, "おわり", ""},
    {IDC_FILE_COMBO, QAccessible::ComboBox, "監視するファイル", ""},
    {IDC_TEXT, QAccessible::EditableText, "ファイルの末尾", ""},
    {IDC_MORE, QAccessible::Button, "もっと", ""},
    {IDC_NEWLINE, QAccessible::Button, "改行", "マーク行追加"},
    {IDC_TIMESTAMP, QAccessible::Button, "時刻", "マーク行追加"},
};

TEST_F(Accessibility, EveryMainWindowControlIsNamedAndTheMarkButtonsAreDescribedByTheirGroup) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    for (const NamedControl& row : kMainControls) {
      SCOPED_TRACE(row.name);
      QAccessibleInterface* control = AccessibleOf(dialog.GetDlgItem(row.id));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->role(), row.role);
      if (row.role == QAccessible::ComboBox)
        EXPECT_EQ(LabelsOf(control), std::vector<QString>{row.name});
      else
        EXPECT_EQ(control->text(QAccessible::Name), row.name);
      EXPECT_EQ(control->text(QAccessible::Description), row.description);
    }
    EXPECT_TRUE(AccessibleOf(dialog.GetDlgItem(IDC_TEXT))->state().readOnly);
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

TEST_F(Accessibility, EditorListIsNamedByTheTextThatLabelsIt) {
  CFileListDlg editor;
  RunModal(editor, [&] {
    QAccessibleInterface* list = AccessibleOf(editor.GetDlgItem(IDC_FILE_LIST));
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "監視するファイル一覧");
    PressKey(AfxWidgetOf(&editor), Qt::Key_Escape);
  });
}

TEST_F(Accessibility, LampIsAStatusWhoseNameAndStateTellWhetherTheFileIsRead) {
  const std::string path = m_files / "a.log";
  WriteBytes(path, "one\n");
  CTailDlg dialog;
  Run(dialog, path, [&] {
    ASSERT_TRUE(WaitFor([&] { return Lamp(dialog) != nullptr; })) << "the lamp is in the tree once painted";
    QAccessibleInterface* lamp = Lamp(dialog);
    EXPECT_EQ(lamp->role(), QAccessible::StaticText);
    EXPECT_EQ(lamp->parent(), AccessibleOf(dialog));
    EXPECT_EQ(AccessibleOf(dialog)->indexOfChild(lamp), AccessibleOf(dialog)->childCount() - 1);
    const QPoint origin = AfxWidgetOf(&dialog)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(lamp->rect(), QRect(origin + QPoint(15, 17), QSize(15, 8)));

    // From the read until its timer turns the lamp green, the lamp says it reads (the
    // end-to-end test hears the changes told).
    EXPECT_EQ(lamp->text(QAccessible::Name), "待機中");
    AppendBytes(path, "two\n");
    Tick(dialog);
    EXPECT_EQ(lamp->text(QAccessible::Name), "読み込み中");
    EXPECT_TRUE(lamp->state().busy);
    ASSERT_TRUE(WaitFor([&] { return lamp->text(QAccessible::Name) == "待機中"; }));
    EXPECT_FALSE(lamp->state().busy);
  });
}

struct FollowRow {
  const char* name;
  int firstLines;  // lines of 80 bytes written before the first read; past 1280 the tail drops some
};

void PrintTo(const FollowRow& row, std::ostream* out) { *out << row.name; }

const FollowRow kFollowRows[] = {{"GrowingFile", 40}, {"FileLongerThanTheTailWindow", 1400}};

class FollowedByAScreenReader : public Accessibility, public ::testing::WithParamInterface<FollowRow> {};

std::string Line(int n) {
  std::string line = "line " + std::to_string(n);
  line.resize(78, '.');
  return line + "\r\n";
}

// The positions the view's caret comes to, as the view signals them: it tells assistive
// technology of each move so.
void RecordCaretMoves(QPlainTextEdit* view, std::vector<int>& carets) {
  QObject::connect(view, &QPlainTextEdit::cursorPositionChanged, view,
                   [view, &carets] { carets.push_back(view->textCursor().position()); });
}

// The caret stands at the start of `line`, having come there, and never went to the text's start
// on the way.
void ExpectCaretCameToTheStartOf(const QPlainTextEdit* view, const std::vector<int>& carets, const std::string& line) {
  const QTextCursor caret = view->textCursor();
  EXPECT_EQ(caret.block().text().toStdString() + "\r\n", line);
  EXPECT_TRUE(caret.atBlockStart());
  ASSERT_FALSE(carets.empty());
  for (const int position : carets) EXPECT_NE(position, 0) << "the caret went to the start";
}

TEST_P(FollowedByAScreenReader, CaretComesToTheStartOfTheNewestLineAndNeverToTheStart) {
  const std::string path = m_files / "a.log";
  std::string text;
  for (int n = 0; n < GetParam().firstLines; ++n) text += Line(n);
  WriteBytes(path, text);
  CTailDlg dialog;
  Run(dialog, path, [&] {
    auto* view = qobject_cast<QPlainTextEdit*>(AfxWidgetOf(&dialog.GetDlgItem(IDC_TEXT)));
    AfxSetScreenReaderForTesting(true);
    std::vector<int> carets;
    RecordCaretMoves(view, carets);
    Tick(dialog);
    for (int added = 1; added <= 3; ++added) {
      SCOPED_TRACE(added);
      const int first = GetParam().firstLines + (added - 1) * added / 2;
      std::string lines;
      for (int n = first; n < first + added; ++n) lines += Line(n);
      AppendBytes(path, lines);
      carets.clear();
      Tick(dialog);

      ExpectCaretCameToTheStartOf(view, carets, Line(first + added - 1));
      const QTextCursor caret = view->textCursor();
      EXPECT_FALSE(caret.hasSelection());
      EXPECT_EQ(caret.block().next().text(), "") << "the newest line is the last before the end";
      ASSERT_FALSE(carets.empty());
      EXPECT_EQ(carets.back(), caret.position());
      QScrollBar* bar = view->verticalScrollBar();
      EXPECT_GT(bar->maximum(), 0);
      EXPECT_EQ(bar->value(), bar->maximum()) << "the end stays in view";
    }
  });
}

// A file whose lines are all new (here rewritten shorter) is shown whole anew, with the caret
// still on its newest line and never at the start on the way.
TEST_F(Accessibility, TextShownWholeAnewLeavesTheCaretOnTheNewestLine) {
  const std::string path = m_files / "a.log";
  std::string text;
  for (int n = 0; n < 40; ++n) text += Line(n);
  WriteBytes(path, text);
  CTailDlg dialog;
  Run(dialog, path, [&] {
    auto* view = qobject_cast<QPlainTextEdit*>(AfxWidgetOf(&dialog.GetDlgItem(IDC_TEXT)));
    AfxSetScreenReaderForTesting(true);
    std::vector<int> carets;
    RecordCaretMoves(view, carets);
    WriteBytes(path, Line(100) + Line(101) + Line(102));
    Tick(dialog);
    ExpectCaretCameToTheStartOf(view, carets, Line(102));
  });
}

INSTANTIATE_TEST_SUITE_P(Files, FollowedByAScreenReader, ::testing::ValuesIn(kFollowRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
