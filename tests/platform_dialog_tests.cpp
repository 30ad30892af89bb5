// The application object and modal dialogs built from templates: placement in dialog units, tab
// order, texts and styles, keys, ending, ownership and message dispatch.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "platform_fixture.h"

namespace {

using ::testing::ElementsAre;

class Dialog : public PlatformTest {};

// A click as the user makes it: at a point of the window, which finds the widget under it.
void ClickAt(QWidget* window, QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }

QPoint CentreOf(const QWidget* control) { return control->mapTo(control->window(), control->rect().center()); }

TEST(Application, IsTheOneObjectNamedAfterTheExecutable) {
  EXPECT_EQ(AfxGetApp(), &theTestApp);
  EXPECT_STREQ(AfxGetAppName(), "platform_tests");
}

// F1 is the help command, which no dialog's table holds: it goes on to the application's table.
// A command the dialog's table handles goes no further.
TEST_F(Dialog, CommandsTheDialogLeavesReachTheApplicationsTable) {
  theTestApp.helpCommands = theTestApp.otherCommands = 0;
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    PressKey(dialog.Widget(), Qt::Key_F1);
    Click(dialog.Widget(IDC_OTHER));
    EXPECT_EQ(theTestApp.helpCommands, 1);
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 1);
    EXPECT_EQ(theTestApp.otherCommands, 0);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, ControlsStandAtTheirTemplatePlacesInDialogUnits) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    QWidget* window = dialog.Widget();
    const QRect size = ToPixels(window, TemplateSize(IDD_PROBE));
    EXPECT_EQ(window->size(), size.size());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window has a fixed size";
    RECT client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right, size.width());
    EXPECT_EQ(client.bottom, size.height());

    for (int id : std::initializer_list<int>{IDOK, IDC_SORTED_LIST, IDC_VIEW, IDC_OTHER, IDCANCEL, IDC_FRAME, IDC_NOTE})
      EXPECT_EQ(dialog.Widget(id)->geometry(), ToPixels(window, TemplateRect(IDD_PROBE, id))) << "control " << id;
    // A combo box's template height includes its dropped list.
    const QRect combo = ToPixels(window, TemplateRect(IDD_PROBE, IDC_SORTED_COMBO));
    const QRect shown = dialog.Widget(IDC_SORTED_COMBO)->geometry();
    EXPECT_EQ(shown.topLeft(), combo.topLeft());
    EXPECT_EQ(shown.width(), combo.width());
    EXPECT_LT(shown.height(), combo.height());
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, TemplateOrderIsTabOrderStartingAtTheFirstTabStop) {
  ProbeDialog dialog;
  std::vector<int> visited;
  RunModal(dialog, [&] {
    for (int n = 0; n < 9; ++n) {
      visited.push_back(FocusedControl(dialog));
      PressKey(QApplication::focusWidget(), Qt::Key_Tab);
    }
    dialog.EndDialog(IDOK);
  });
  EXPECT_THAT(visited, ElementsAre(IDOK, IDC_SORTED_COMBO, IDC_PLAIN_COMBO, IDC_SORTED_LIST, IDC_PLAIN_LIST, IDC_VIEW,
                                   IDC_OTHER, IDCANCEL, IDOK));
}

TEST_F(Dialog, ShowsTheTemplatesTextsAndStyles) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetWindowText(), "プローブ");
    EXPECT_EQ(dialog.Widget()->windowTitle(), QStringLiteral("プローブ"));
    auto* ok = qobject_cast<QPushButton*>(dialog.Widget(IDOK));
    auto* other = qobject_cast<QPushButton*>(dialog.Widget(IDC_OTHER));
    ASSERT_TRUE(ok && other);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(other->isDefault());
    EXPECT_EQ(other->text(), QStringLiteral("ほか"));
    EXPECT_EQ(dialog.GetDlgItem(IDC_OTHER).GetWindowText(), "ほか");
    EXPECT_EQ(qobject_cast<QGroupBox*>(dialog.Widget(IDC_FRAME))->title(), QStringLiteral("枠"));
    auto* note = qobject_cast<QLabel*>(dialog.Widget(IDC_NOTE));
    EXPECT_EQ(note->text(), QStringLiteral("メモ <b>&"));
    EXPECT_EQ(note->textFormat(), Qt::PlainText);

    auto* view = qobject_cast<QPlainTextEdit*>(dialog.Widget(IDC_VIEW));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The vertical scroll bar the user sees stands at the left edge.
    std::vector<QScrollBar*> shownBars;
    for (QScrollBar* bar : view->findChildren<QScrollBar*>())
      if (bar->orientation() == Qt::Vertical && bar->isVisible()) shownBars.push_back(bar);
    ASSERT_EQ(shownBars.size(), 1u);
    EXPECT_LT(shownBars[0]->mapTo(view, QPoint(0, 0)).x(), view->width() / 2);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, ReadOnlyViewKeepsEnterUnchangedAndPassesTabOn) {
  ProbeDialog dialog;
  const int result = RunModal(dialog, [&] {
    dialog.GetDlgItem(IDC_VIEW).SetWindowText("一行目\r\n二行目");
    dialog.Widget(IDC_VIEW)->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    PressKey(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(dialog.Widget()->isVisible()) << "Enter in the view does not press the default button";
    EXPECT_EQ(dialog.GetDlgItem(IDC_VIEW).GetWindowText(), "一行目\r\n二行目");
    PressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(dialog), IDC_OTHER);
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Dialog, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
  ProbeDialog dialog;
  const int result = RunModal(dialog, [&] {
    dialog.Widget(IDC_OTHER)->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 1);
    EXPECT_TRUE(dialog.Widget()->isVisible());
    // From the combo box's edit field Enter presses the default button.
    dialog.Widget(IDC_SORTED_COMBO)->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 1);
}

struct EndingCase {
  const char* name;
  std::function<void(ProbeDialog&)> act;
  int result;
};

class DialogEnding : public PlatformTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(DialogEnding, ReturnsTheEndingId) {
  ProbeDialog dialog;
  EXPECT_EQ(RunModal(dialog, [&] { GetParam().act(dialog); }), GetParam().result);
  EXPECT_FALSE(dialog.HasWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, DialogEnding,
    ::testing::Values(
        EndingCase{"OkButton", [](ProbeDialog& d) { ClickAt(d.Widget(), CentreOf(d.Widget(IDOK))); }, IDOK},
        // The cancel button lies inside the group box's frame.
        EndingCase{"CancelButton", [](ProbeDialog& d) { ClickAt(d.Widget(), CentreOf(d.Widget(IDCANCEL))); }, IDCANCEL},
        EndingCase{"Escape", [](ProbeDialog&) { PressKey(QApplication::focusWidget(), Qt::Key_Escape); }, IDCANCEL},
        EndingCase{"CloseBox", [](ProbeDialog& d) { d.Widget()->close(); }, IDCANCEL},
        EndingCase{"CloseCommand", [](ProbeDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL},
        EndingCase{"EndDialog", [](ProbeDialog& d) { d.EndDialog(7); }, 7}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(Dialog, GroupBoxLetsClicksThroughToTheButtonsItFrames) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    ClickAt(dialog.Widget(), CentreOf(dialog.Widget(IDC_OTHER)));
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 1);
    dialog.EndDialog(IDOK);
  });
}

// A control without a text of its own is named by the nearest static text before it in template
// order, which runs round from the end; buttons may stand between, another such control may not.
// Without a label the template's own name serves; on a combo box through a label never shown, as
// the toolkit names a combo box by the label tied to it. A group box describes what it frames.
struct NamedItem {
  int id;
  const char* name;         // "" for none; a combo box's name is its text, while empty its own
  const char* labelledBy;   // "" for none
  const char* description;  // "" for none
};

const NamedItem kProbeNames[] = {
    {IDC_SORTED_COMBO, "メモ <b>", "メモ <b>&", ""},
    {IDC_PLAIN_COMBO, "選ぶもの", "選ぶもの", ""},
    {IDC_SORTED_LIST, "", "", ""},
    {IDC_PLAIN_LIST, "", "", ""},
    {IDC_VIEW, "ビュー", "", ""},
    {IDOK, "OK", "", ""},
    {IDC_OTHER, "ほか", "", "枠"},
    {IDCANCEL, "やめる", "", "枠"},
};

TEST_F(Dialog, ControlsAreNamedByTheirLabelOrTemplateAndDescribedByTheirGroupBox) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    for (const NamedItem& row : kProbeNames) {
      SCOPED_TRACE(row.id);
      QWidget* widget = dialog.Widget(row.id);
      QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
      EXPECT_EQ(control->text(QAccessible::Name), row.name);
      EXPECT_EQ(control->text(QAccessible::Description), row.description);
      QString labelledBy;
      for (const QLabel* label : dialog.Widget()->findChildren<QLabel*>())
        if (label->buddy() == widget) labelledBy = label->text();
      EXPECT_EQ(labelledBy, row.labelledBy);
    }
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, EndDialogInOnInitDialogEndsBeforeTheWindowShows) {
  ProbeDialog dialog;
  bool shown = false;
  dialog.onInitDialog = [&] {
    dialog.EndDialog(IDCANCEL);
    return TRUE;
  };
  dialog.onPaint = [&] { shown = true; };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(dialog.HasWindow());
}

TEST_F(Dialog, MissingTemplateGivesMinusOne) {
  ProbeDialog dialog(9999);
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(Dialog, VisibleTemplateStandsAtItsPlace) {
  ProbeDialog dialog(IDD_PLACED);
  RunModal(dialog, [&] {
    const QRect expected = ToPixels(dialog.Widget(), TemplateSize(IDD_PLACED));
    EXPECT_EQ(dialog.Widget()->frameGeometry().topLeft(), expected.topLeft());
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, ModalChildIsCentredOverItsOwnerWhichIsDisabledMeanwhile) {
  ProbeDialog owner;
  RunModal(owner, [&] {
    EXPECT_TRUE(owner.IsWindowEnabled());
    ProbeDialog child(IDD_SMALL, &owner);
    RunModal(child, [&] {
      EXPECT_FALSE(owner.IsWindowEnabled());
      EXPECT_TRUE(child.IsWindowEnabled());
      const QPoint offset = child.Widget()->frameGeometry().center() - owner.Widget()->frameGeometry().center();
      EXPECT_LE(offset.manhattanLength(), 2) << "offset " << offset.x() << "," << offset.y();
      child.EndDialog(IDOK);
    });
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.EndDialog(IDOK);
  });
}

TEST_F(Dialog, GetDlgItemGivesEachControlOfTheRunningDialogAsItsClass) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    EXPECT_NE(qobject_cast<QComboBox*>(AfxWidgetOf(&dialog.GetDlgItem<CComboBox>(IDC_SORTED_COMBO))), nullptr);
    EXPECT_NE(qobject_cast<QListWidget*>(AfxWidgetOf(&dialog.GetDlgItem<CListBox>(IDC_SORTED_LIST))), nullptr);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(AfxWidgetOf(&dialog.GetDlgItem<CEdit>(IDC_VIEW))), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_OTHER).GetWindowText(), "ほか") << "any class, as a CWnd";
    dialog.EndDialog(IDOK);
  });
}

// Asking for a control that is not there is a programming error: the framework names it and
// ends the program, rather than hand back a pointer to nothing.
struct MisuseCase {
  const char* name;
  bool running;  // the dialog's window exists when it is asked
  std::function<void(ProbeDialog&)> ask;
  const char* report;
};

void PrintTo(const MisuseCase& row, std::ostream* out) { *out << row.name; }

class DlgItemMisuse : public PlatformTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(DlgItemMisuse, IsReportedAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the toolkit runs threads of its own
  const MisuseCase& row = GetParam();
  ProbeDialog dialog;
  if (!row.running) {
    EXPECT_DEATH(row.ask(dialog), row.report);
    return;
  }
  RunModal(dialog, [&] {
    EXPECT_DEATH(row.ask(dialog), row.report);
    dialog.EndDialog(IDOK);
  });
}

static_assert(IDC_VIEW == 104, "the reports below name it");
INSTANTIATE_TEST_SUITE_P(
    Cases, DlgItemMisuse,
    ::testing::Values(MisuseCase{"IdTheTemplateLacks", true, [](ProbeDialog& d) { d.GetDlgItem(4242); },
                                 "GetDlgItem\\(4242\\): the window .* has no control with this id"},
                      MisuseCase{"ControlOfAnotherClass", true,
                                 [](ProbeDialog& d) { d.GetDlgItem<CComboBox>(IDC_VIEW); },
                                 "GetDlgItem<CComboBox>\\(104\\): the control is a CEdit"},
                      MisuseCase{"WindowNotCreated", false, [](ProbeDialog& d) { d.GetDlgItem<CEdit>(IDC_VIEW); },
                                 "GetDlgItem\\(104\\) on a window that is not created"}),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

// "[*]" is the toolkit's mark of a modified window; a title naming such a path shows it as is.
TEST_F(Dialog, TitleShowsWhatWasSetAlsoWithTheModifiedMarkInIt) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    dialog.SetWindowText("Lorvane - /tmp/a[*]b[*][*].log");
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane - /tmp/a[*]b[*][*].log");
    EXPECT_EQ(AfxWidgetOf(&dialog)->windowHandle()->title(), "Lorvane - /tmp/a[*]b[*][*].log");
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Dialog, DefaultGivesTheHandlingOfTheMessageBeingHandled) {
  ProbeDialog dialog;
  dialog.onSysCommand = [&](UINT) {
    dialog.SendMessage(WM_TIMER, 5);  // a message handled in between leaves the current one alone
    dialog.Default();
  };
  const int result = RunModal(dialog, [&] {
    dialog.SendMessage(WM_SYSCOMMAND, 0x0010);  // no default handling: nothing happens
    EXPECT_TRUE(dialog.HasWindow());
    dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_THAT(dialog.sysCommands, ElementsAre(0x0010u, SC_CLOSE));
  EXPECT_THAT(dialog.timerIds, ElementsAre(5u, 5u));
}

// The table dispatch on its own: WM_COMMAND entries match code and id, others the message only.
struct Recorder {
  std::vector<std::string> calls;
  void OnClicked() { calls.push_back("clicked"); }
  void OnSelchange() { calls.push_back("selchange"); }
  void OnTimer(UINT id) { calls.push_back("timer " + std::to_string(id)); }
  void OnSysCommand(UINT id, LPARAM lParam) {
    calls.push_back("syscommand " + std::to_string(id) + " " + std::to_string(lParam));
  }
};

const MessageEntry<Recorder> kRecorderMap[] = {
    {WM_COMMAND, BN_CLICKED, 1002, &Recorder::OnClicked},
    {WM_COMMAND, CBN_SELCHANGE, 1000, &Recorder::OnSelchange},
    {WM_TIMER, 0, 0, &Recorder::OnTimer},
    {WM_SYSCOMMAND, 0, 0, &Recorder::OnSysCommand},
};

struct DispatchCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* call;  // nullptr: no entry matches
};

class MessageMap : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MessageMap, RunsTheFirstMatchingEntry) {
  Recorder recorder;
  LRESULT result = -5;
  const DispatchCase& row = GetParam();
  const bool handled =
      DispatchMessageMap<Recorder>(kRecorderMap, recorder, row.message, row.wParam, row.lParam, &result);
  if (!row.call) {
    EXPECT_FALSE(handled);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(result, -5);
    return;
  }
  EXPECT_TRUE(handled);
  EXPECT_THAT(recorder.calls, ElementsAre(row.call));
}

INSTANTIATE_TEST_SUITE_P(Entries, MessageMap,
                         ::testing::Values(DispatchCase{WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0, "clicked"},
                                           DispatchCase{WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), 0, nullptr},
                                           DispatchCase{WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), 0, "selchange"},
                                           DispatchCase{WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0, nullptr},
                                           DispatchCase{WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0, nullptr},
                                           DispatchCase{WM_TIMER, 1, 0, "timer 1"},
                                           DispatchCase{WM_TIMER, 77, 0, "timer 77"},
                                           DispatchCase{WM_SYSCOMMAND, SC_CLOSE, 12, "syscommand 61536 12"},
                                           DispatchCase{WM_PAINT, 0, 0, nullptr}));

}  // namespace
