// The combo box, the list box and the read-only edit control, through their messages and through
// the user's mouse and keys.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "banded_scroll_bar.h"
#include "platform_fixture.h"
#include "support/pooled_threads.h"
#include "view_edit.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class Controls : public PlatformTest {};

// Item texts of either list control, read back through its messages.
std::vector<std::string> Items(CComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.GetCount(); ++i) {
    char text[256];
    const int length = combo.GetLBText(i, text, sizeof text);
    // The length leaves out the closing NUL. A text too long for the buffer gives CB_ERR, which is
    // -1, and an empty string of length 0, so the mismatch is reported here.
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    items.emplace_back(text);
  }
  return items;
}

std::vector<std::string> Items(CListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i) {
    char text[256];
    const int length = list.GetText(i, text, sizeof text);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    items.emplace_back(text);
  }
  return items;
}

// Adds the texts in the order given and reads the whole control back after each one, since in a
// sorted control an index holds only until the next insertion. Adding "beta" and then "Alpha" to a
// sorted one gives 0 both times.
template <class Control>
void AddAll(Control& control, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    const int at = control.AddString(text.c_str());
    // A refused item gives a negative index, which becomes a huge size_t, so at() throws instead
    // of reading outside the vector.
    EXPECT_EQ(Items(control).at(static_cast<std::size_t>(at)), text) << "AddString gives the new item's index";
  }
}

struct OrderCase {
  const char* name;
  std::vector<std::string> added;
  std::vector<std::string> sorted;
};

class ItemOrder : public PlatformTest, public ::testing::WithParamInterface<OrderCase> {};

// The same texts go into four controls. The two sorted ones must agree with each other and with
// the row's order, the two plain ones must keep the order of adding.
TEST_P(ItemOrder, SortedControlsInsertFoldingAsciiCaseOthersAppend) {
  const OrderCase& row = GetParam();
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& sortedCombo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    AddAll(sortedCombo, row.added);
    AddAll(dialog.Item<CListBox>(IDC_SORTED_LIST), row.added);
    AddAll(dialog.Item<CComboBox>(IDC_PLAIN_COMBO), row.added);
    AddAll(dialog.Item<CListBox>(IDC_PLAIN_LIST), row.added);
    EXPECT_THAT(Items(sortedCombo), ElementsAreArray(row.sorted));
    EXPECT_THAT(Items(dialog.Item<CListBox>(IDC_SORTED_LIST)), ElementsAreArray(row.sorted));
    EXPECT_THAT(Items(dialog.Item<CComboBox>(IDC_PLAIN_COMBO)), ElementsAreArray(row.added));
    EXPECT_THAT(Items(dialog.Item<CListBox>(IDC_PLAIN_LIST)), ElementsAreArray(row.added));

    // The order is total: added the other way round, the items sort the same.
    sortedCombo.ResetContent();
    // Items that differ in case alone are the hard part: "Same", "SAME", "b", "same" must again
    // end as "b", "SAME", "Same", "same". An order that merely folded case would leave them as
    // they arrived.
    AddAll(sortedCombo, std::vector<std::string>(row.added.rbegin(), row.added.rend()));
    EXPECT_THAT(Items(sortedCombo), ElementsAreArray(row.sorted));
    dialog.EndDialog(IDOK);
  });
  EXPECT_TRUE(dialog.commands.empty()) << "filling raises no notification";
}

// Folding puts "beta" before "GAMMA", where plain bytes would put the capital first. In the paths,
// "A.log" folds to the beginning of "a.log.1" and so precedes it. UTF-8 Japanese starts with a
// byte above ASCII, so "/tmp" comes before "/ログ". Were trail bytes folded to lower case, 47 would
// become 67 and no longer sort before 50.
INSTANTIATE_TEST_SUITE_P(
    ComboAndListBox, ItemOrder,
    ::testing::Values(OrderCase{"MixedCase", {"beta", "Alpha", "GAMMA", "delta"}, {"Alpha", "beta", "delta", "GAMMA"}},
                      // Items equal but for case are told apart by their bytes.
                      OrderCase{"EqualButForCase", {"same", "b", "SAME", "Same"}, {"b", "SAME", "Same", "same"}},
                      OrderCase{"EqualItems", {"x", "a", "x"}, {"a", "x", "x"}},
                      OrderCase{"Paths",
                                {"/var/log/b.log", "/var/log/a.log.1", "/var/log/A.log"},
                                {"/var/log/A.log", "/var/log/a.log.1", "/var/log/b.log"}},
                      OrderCase{"Japanese",
                                {"/ログ/ぬれほ.log", "/ログ/あいう.log", "/tmp/z.log", "/ログ/かきく.log"},
                                {"/tmp/z.log", "/ログ/あいう.log", "/ログ/かきく.log", "/ログ/ぬれほ.log"}},
                      OrderCase{"EmptyString", {"b", "", "a"}, {"", "a", "b"}},
                      // Bytes that are not text sort by their unsigned value, ASCII letters folded.
                      OrderCase{"BytesThatAreNotText",
                                {"/x/\xff.log", "/x/B.log", "/x/\xfe.log", "/x/a.log"},
                                {"/x/a.log", "/x/B.log", "/x/\xfe.log", "/x/\xff.log"}},
                      // CP932 エ ケ ト are 83 47, 83 50, 83 67: a trail byte is never folded (47 is
                      // "G"), a letter after a CP932 character is.
                      OrderCase{"Cp932TrailBytesAreNotLetters",
                                {"\x83\x67.log", "\x83\x50.log", "\x83\x47.log"},
                                {"\x83\x47.log", "\x83\x50.log", "\x83\x67.log"}},
                      OrderCase{"LettersAfterACp932Character",
                                {"\x83\x47"
                                 "B.log",
                                 "\x83\x47"
                                 "a.log"},
                                {"\x83\x47"
                                 "a.log",
                                 "\x83\x47"
                                 "B.log"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct FindCase {
  const char* name;
  std::vector<std::string> items;  // added to the sorted controls
  const char* text;
  // Counts places after sorting, not in the order of adding: "app.log" is added first but found at
  // 1, because "App.log" has the smaller byte where they differ.
  int found;  // index in the sorted list, -1 for none
};

class FindExact : public PlatformTest, public ::testing::WithParamInterface<FindCase> {};

// A start of -1 means that the search begins with item 0. Unlike the sort order, the comparison
// folds no case.
TEST_P(FindExact, FromTheTopGivesTheFirstItemOfTheSameBytes) {
  const FindCase& row = GetParam();
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    auto& list = dialog.Item<CListBox>(IDC_SORTED_LIST);
    AddAll(combo, row.items);
    AddAll(list, row.items);
    EXPECT_EQ(combo.FindStringExact(-1, row.text), row.found);
    EXPECT_EQ(list.FindStringExact(-1, row.text), row.found);
    dialog.EndDialog(IDOK);
  });
}

INSTANTIATE_TEST_SUITE_P(
    ComboAndListBox, FindExact,
    ::testing::Values(FindCase{"OtherCaseIsAnotherName", {"/tmp/b.log", "/tmp/A.log"}, "/tmp/a.log", -1},
                      FindCase{"EachCaseFindsItsOwn", {"app.log", "App.log"}, "app.log", 1},
                      FindCase{"LongerItemIsNotEqual", {"/tmp/a.log.1"}, "/tmp/a.log", -1},
                      FindCase{"ShorterItemIsNotEqual", {"/tmp/a.log"}, "/tmp/a.log.1", -1},
                      FindCase{"FirstOfEqualItems", {"b", "x", "x"}, "x", 1},
                      FindCase{"Japanese", {"/ログ/あいう.log", "/ログ/ぬれほ.log"}, "/ログ/ぬれほ.log", 1},
                      FindCase{"EmptyTextFindsEmptyItem", {"a", ""}, "", 0},
                      FindCase{"EmptyTextWithoutEmptyItem", {"a"}, "", -1}, FindCase{"EmptyList", {}, "a", -1},
                      FindCase{"BytesThatAreNotText", {"/x/\xfe.log", "/x/\xff.log"}, "/x/\xff.log", 1},
                      // CP932 エラー.log and トラー.log differ in a trail byte, 47 ("G") and 67 ("g").
                      FindCase{"Cp932OtherName", {"\x83\x47\x83\x89\x81\x5B.log"}, "\x83\x67\x83\x89\x81\x5B.log", -1},
                      FindCase{"Cp932EachFindsItsOwn",
                               {"\x83\x67\x83\x89\x81\x5B.log", "\x83\x47\x83\x89\x81\x5B.log"},
                               "\x83\x67\x83\x89\x81\x5B.log",
                               1}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(Controls, FindExactStartsAfterTheGivenItemAndWrapsToTheTop) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    auto& list = dialog.Item<CListBox>(IDC_SORTED_LIST);
    const std::vector<std::string> items = {"a", "x", "X", "b", "x"};  // sorted: a, b, X, x, x
    AddAll(combo, items);
    AddAll(list, items);
    // The capital X at index 2 is passed over. From 3 the search goes on to 4; from 4, the last
    // item, it wraps to the top and comes to 3 again. A start of 99, past the end, works like a
    // search from the top.
    const struct {
      int startAfter;
      int found;
    } rows[] = {{-1, 3}, {1, 3}, {3, 4}, {4, 3}, {99, 3}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.startAfter);
      EXPECT_EQ(combo.FindStringExact(row.startAfter, "x"), row.found);
      EXPECT_EQ(list.FindStringExact(row.startAfter, "x"), row.found);
    }
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Controls, ComboSelectsNothingOnInsertionAndOnlyWhatItIsTold) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    auto* widget = qobject_cast<QComboBox*>(dialog.Widget(IDC_SORTED_COMBO));
    combo.AddString("b");
    combo.AddString("a");
    // A QComboBox by itself makes the first item added to an empty box its current one, so this
    // has to be undone or prevented for each insertion into an empty box.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    EXPECT_EQ(widget->currentText(), QString()) << "nothing is shown as chosen";

    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetWindowText(), "b");
    // "0" sorts before "a" and "b", so the chosen "b" moves from index 1 to 2. The selection has
    // to follow the item, not the number.
    combo.AddString("0");  // before the chosen one
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetWindowText(), "b");

    // Clearing the selection with -1 also returns CB_ERR, so the result does not tell clearing
    // from failing.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    // With three items the valid indexes are 0 to 2; 3 is refused and the items stay.
    EXPECT_EQ(combo.SetCurSel(3), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetCount(), 3);
    dialog.EndDialog(IDOK);
  });
  EXPECT_TRUE(dialog.commands.empty()) << "the program's own selections raise nothing";
}

TEST_F(Controls, ComboResetContentClearsItemsAndEditField) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_PLAIN_COMBO);
    combo.AddString("a");
    combo.AddString("b");
    combo.SetCurSel(0);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    // Text set this way belongs to no item. The list is already empty here, so a reset that looked
    // at the items alone would leave the text standing.
    combo.SetWindowText("typed");
    combo.ResetContent();
    EXPECT_EQ(combo.GetWindowText(), "");
    // After a reset the box is empty again, the state in which the toolkit would choose the first
    // item added.
    combo.AddString("c");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Controls, ItemTextThatDoesNotFitIsRefusedNeverCut) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_PLAIN_COMBO);
    auto& list = dialog.Item<CListBox>(IDC_PLAIN_LIST);
    combo.AddString("/tmp/ぬ");  // 8 bytes
    list.AddString("/tmp/ぬ");
    // Eight bytes of text and the closing NUL fill this buffer exactly, which must still count as
    // fitting.
    char exact[9];
    EXPECT_EQ(combo.GetLBText(0, exact, sizeof exact), 8);
    EXPECT_STREQ(exact, "/tmp/ぬ");
    EXPECT_EQ(list.GetText(0, exact, sizeof exact), 8);
    EXPECT_STREQ(exact, "/tmp/ぬ");

    // Holds the text but not its NUL, one byte short. The fill with 'x' shows which bytes the call
    // touches.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(combo.GetLBText(0, small, sizeof small), CB_ERR);
    // The refused call leaves an empty string, so a caller that ignores the result does not read
    // old content.
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(std::string(small + 1, 7), "xxxxxxx");
    // Filled again, otherwise the NUL left by the combo box would hide a list box that wrote
    // nothing.
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(list.GetText(0, small, sizeof small), LB_ERR);
    EXPECT_EQ(small[0], '\0');

    EXPECT_EQ(combo.GetLBText(1, exact, sizeof exact), CB_ERR);
    EXPECT_EQ(list.GetText(-1, exact, sizeof exact), LB_ERR);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Controls, UsersChoiceInTheComboRaisesSelchangeEvenForTheSameItem) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    auto* widget = qobject_cast<QComboBox*>(dialog.Widget(IDC_SORTED_COMBO));
    for (const char* item : {"a", "b", "c"}) combo.AddString(item);
    // Picks a row as the user does. The row's rectangle is asked for after the list is visible,
    // because it has to be laid out, and it is in the coordinates of the viewport, which is what
    // gets the click. Waiting for the list to close lets the choice take effect before the counts
    // are read.
    const auto choose = [&](int row) {
      widget->showPopup();
      QAbstractItemView* view = widget->view();
      ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }));
      const QRect item = view->visualRect(view->model()->index(row, 0));
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
      ASSERT_TRUE(WaitFor([&] { return !view->isVisible(); }));
    };
    choose(1);
    EXPECT_EQ(dialog.Count(IDC_SORTED_COMBO, CBN_SELCHANGE), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetWindowText(), "b");
    // The index does not change this time, so a notification tied to a change of index would stay
    // at 1.
    choose(1);
    EXPECT_EQ(dialog.Count(IDC_SORTED_COMBO, CBN_SELCHANGE), 2);

    widget->setFocus();
    // The key goes to the widget that has the focus, which may be the edit field inside the combo
    // box. Down moves from "b" to "c" with the list closed and counts as the user's choice.
    PressKey(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(dialog.Count(IDC_SORTED_COMBO, CBN_SELCHANGE), 3);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetWindowText(), "c");

    combo.SetCurSel(0);
    EXPECT_EQ(dialog.Count(IDC_SORTED_COMBO, CBN_SELCHANGE), 3);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Controls, TextTypedInTheComboRaisesNoSelchangeOnLeavingOrEnter) {
  ProbeDialog dialog;
  // No EndDialog is called in here: Enter, the last key, has to press the default button and so
  // end the dialog with IDOK.
  const int result = RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    combo.AddString("abc");
    combo.AddString("b");
    dialog.Widget(IDC_SORTED_COMBO)->setFocus();
    // The text equals the second item, so a box that looked it up when editing ends would take it
    // for a choice. Both ways to end editing follow: leaving with Tab and pressing Enter.
    QTest::keyClicks(QApplication::focusWidget(), "b");  // the same text as an item
    EXPECT_EQ(combo.GetWindowText(), "b");
    PressKey(QApplication::focusWidget(), Qt::Key_Tab);  // editing ends as the focus leaves
    EXPECT_EQ(FocusedControl(dialog), IDC_PLAIN_COMBO);
    dialog.Widget(IDC_SORTED_COMBO)->setFocus();
    EXPECT_EQ(combo.GetWindowText(), "b");
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(Controls, ListBoxHoldsOneSelectionAndLosesItWithItsItem) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& list = dialog.Item<CListBox>(IDC_SORTED_LIST);
    auto* widget = qobject_cast<QListWidget*>(dialog.Widget(IDC_SORTED_LIST));
    for (const char* item : {"a", "b", "c", "d"}) list.AddString(item);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.GetCount(), 4);

    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
      const QRect item = widget->visualItemRect(widget->item(row));
      QTest::mouseClick(widget->viewport(), Qt::LeftButton, modifiers, item.center());
    };
    // In a list allowing several selections, Ctrl and Shift would add to the first click. Here the
    // last click must replace what was selected.
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(widget->selectedItems().size(), 1);
    EXPECT_EQ(list.GetCurSel(), 3);

    EXPECT_EQ(list.SetCurSel(2), 2);
    // DeleteString returns the number of items left. Deleting "a" moves the selected "c" from
    // index 2 to 1.
    EXPECT_EQ(list.DeleteString(0), 3);  // an item before the selection: it moves up with its item
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_THAT(Items(list), ElementsAre("b", "c", "d"));
    // Index 1 is "c" now. The selection must not pass to "d", which takes over its index.
    EXPECT_EQ(list.DeleteString(1), 2);  // the selected item: nothing is selected afterwards
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_TRUE(widget->selectedItems().isEmpty());
    EXPECT_THAT(Items(list), ElementsAre("b", "d"));
    EXPECT_EQ(list.DeleteString(2), LB_ERR);
    EXPECT_EQ(list.GetCount(), 2);

    list.SetCurSel(0);
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    dialog.EndDialog(IDOK);
  });
}

class Edit : public PlatformTest {};

TEST_F(Edit, SetWindowTextReplacesTheTextEvenWhenUnchanged) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    view.SetWindowText("abc\r\ndef");
    // A selection serves as the mark: setting the same text must drop it and put the caret at 0. A
    // control that skipped equal text would still report 1 and 3.
    view.SetSel(1, 3);
    view.SetWindowText("abc\r\ndef");
    int start = -1;
    int end = -1;
    view.GetSel(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Edit, KeepsTheBytesAndBreaksLinesOnlyAtCrLf) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    const std::string text = "一行目\r\n二\r三\r\n\r\n最後";
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    view.SetWindowText(text.c_str());
    // The text must come back byte for byte, the lone CR included, though the widget holds it as
    // separate blocks.
    EXPECT_EQ(view.GetWindowText(), text);
    auto* widget = qobject_cast<QPlainTextEdit*>(dialog.Widget(IDC_VIEW));
    const QTextDocument* document = widget->document();
    // The three CR LF pairs make four blocks. The second is "二", the lone CR and "三"; the third is
    // empty, from the two pairs in a row.
    ASSERT_EQ(document->blockCount(), 4);
    EXPECT_EQ(document->findBlockByNumber(0).text(), QStringLiteral("一行目"));
    EXPECT_TRUE(document->findBlockByNumber(1).text().startsWith(QStringLiteral("二")));
    EXPECT_TRUE(document->findBlockByNumber(1).text().endsWith(QStringLiteral("三")));
    EXPECT_EQ(document->findBlockByNumber(2).text(), QString());
    EXPECT_EQ(document->findBlockByNumber(3).text(), QStringLiteral("最後"));
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Edit, SelectionPositionsCountALineBreakAsTwo) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    auto* widget = qobject_cast<QPlainTextEdit*>(dialog.Widget(IDC_VIEW));
    view.SetWindowText("ab\r\ncd\re\r\nf");
    // Counted from 0, "ab" is 0 and 1, its line break 2 and 3, "cd" 4 and 5, the lone CR 6, "e" 7.
    // The selection 4 to 8 thus ends before the second break. In the widget a break is one
    // position, so both directions have to convert.
    view.SetSel(4, 8);
    EXPECT_EQ(widget->textCursor().selectedText().size(), 4);  // "cd", the lone CR, "e"
    EXPECT_TRUE(widget->textCursor().selectedText().startsWith(QStringLiteral("cd")));
    int start = -1;
    int end = -1;
    view.GetSel(&start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 8);
    // The second break takes 8 and 9, which puts "f" at 10.
    view.SetSel(10, 11);
    EXPECT_EQ(widget->textCursor().selectedText(), QStringLiteral("f"));
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Edit, LineStartsCountALineBreakAsTwoAndTheBottomIsScrolledToWithoutTheCaret) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    auto* widget = qobject_cast<QPlainTextEdit*>(dialog.Widget(IDC_VIEW));
    std::string text = "一\r\nab\rc\r\n";
    for (int line = 0; line < 100; ++line) text += "行\r\n";
    view.SetWindowText(text.c_str());
    // Two lines, a hundred more, and the empty one after the last line break.
    EXPECT_EQ(view.GetLineCount(), 103);
    EXPECT_EQ(view.LineIndex(0), 0);
    // Positions count characters, not bytes: "一" is three bytes in UTF-8 but one position, and the
    // break adds two.
    EXPECT_EQ(view.LineIndex(1), 3);  // after "一" and its line break
    EXPECT_EQ(view.LineIndex(2), 9);  // "ab", the lone CR and "c" stay one line
    // The first line takes 3, the second 4 characters and a break, so 6, and each of the hundred
    // 3, which makes 309. This is the empty last line; the next index has no line and gives -1.
    EXPECT_EQ(view.LineIndex(102), 3 + 6 + 100 * 3);
    EXPECT_EQ(view.LineIndex(103), -1);
    view.SetSel(4, 4);
    EXPECT_EQ(view.LineIndex(), 3) << "the caret's line";

    view.SendMessage(WM_VSCROLL, SB_BOTTOM);
    QScrollBar* bar = widget->verticalScrollBar();
    // Without something to scroll, value and maximum would both be 0 and the next check would
    // prove nothing.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    int start = -1;
    int end = -1;
    view.GetSel(&start, &end);
    EXPECT_EQ(start, 4) << "the caret stays";
    dialog.EndDialog(IDOK);
  });
}

TEST_F(Edit, CaretPastTheEndSelectsNothingAndScrollCaretShowsTheEnd) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    std::string text;
    for (int line = 0; line < 300; ++line) text += "行 " + std::to_string(line) + "\r\n";
    text += "最後の行";
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    auto* widget = qobject_cast<QPlainTextEdit*>(dialog.Widget(IDC_VIEW));
    view.SetWindowText(text.c_str());
    // 0x80000 is 524288, far past the end of this text, so both ends have to be cut back to the
    // end and leave a bare caret there.
    view.SetSel(0x80000, 0x80000);
    view.ScrollCaret();
    int start = -1;
    int end = -1;
    view.GetSel(&start, &end);
    // Each numbered line has 4 characters besides its digits, and the numbers 0 to 299 have 790
    // digits: 1200 + 790, and 4 for the last line, make 1994.
    const int characters = static_cast<int>(QString::fromUtf8(text.c_str()).size());  // a line break counts two
    EXPECT_EQ(start, characters);
    EXPECT_EQ(end, characters);
    EXPECT_FALSE(widget->textCursor().hasSelection());
    EXPECT_TRUE(widget->textCursor().atEnd());
    // The caret's line is the last one, whole, at the bottom of the view.
    const QRect caret = widget->cursorRect();
    const int height = widget->viewport()->height();
    EXPECT_GE(caret.top(), 0);
    EXPECT_LT(caret.bottom(), height);
    // Less than one more line height is left below the caret, so the last line is not scrolled up
    // further than needed.
    EXPECT_GE(caret.bottom() + caret.height(), height);
    // The bar the user sees at the left stands where the view is scrolled to, with its page.
    QScrollBar* own = widget->verticalScrollBar();
    EXPECT_GT(own->value(), 0);
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>()) {
      // The search also finds the horizontal bar and bars that are hidden; those are passed over.
      if (bar->orientation() != Qt::Vertical || !bar->isVisible()) continue;
      EXPECT_EQ(bar->value(), own->value());
      EXPECT_EQ(bar->maximum(), own->maximum());
      EXPECT_EQ(bar->pageStep(), own->pageStep());
    }
    dialog.EndDialog(IDOK);
  });
}

// The pixels of the view's frame: its outermost rows and columns.
std::vector<QRgb> FramePixels(const QImage& image) {
  std::vector<QRgb> pixels;
  // Corner pixels are taken twice, which does no harm as both pictures are read in the same order.
  // The inside is left out, so a caret or text there cannot make two frames differ.
  for (int x = 0; x < image.width(); ++x)
    pixels.insert(pixels.end(), {image.pixel(x, 0), image.pixel(x, image.height() - 1)});
  for (int y = 0; y < image.height(); ++y)
    pixels.insert(pixels.end(), {image.pixel(0, y), image.pixel(image.width() - 1, y)});
  return pixels;
}

// The focus shows on the view's frame, as the style draws it for a text field that has it.
TEST_F(Edit, TheViewsFrameShowsWhetherItHasTheFocus) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    QWidget* view = dialog.Widget(IDC_VIEW);
    // The dialog gives the first focus to the OK button. The picture without focus has to wait for
    // that, or it could be taken while the focus is still being set.
    ASSERT_TRUE(WaitFor([&] { return dialog.Widget(IDOK)->hasFocus(); }));
    const QImage without = view->grab().toImage();
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return view->hasFocus(); }));
    EXPECT_NE(FramePixels(view->grab().toImage()), FramePixels(without));
    // Tab takes the focus away from the view, and the frame must return to exactly its former
    // look.
    PressKey(view, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return !view->hasFocus(); }));
    EXPECT_EQ(FramePixels(view->grab().toImage()), FramePixels(without));
    dialog.EndDialog(IDOK);
  });
}

// A tall text view paints its scroll bar, on either side, on this thread alone: waking the pool
// for it held a read's text back from the screen.
class TallView : public PlatformTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TallView, PaintsItsScrollBarWithoutThePool) {
  ViewEdit view(nullptr, GetParam(), false);
  // Five hundred lines do not fit into 400 pixels of height, so the bar gets a range to scroll
  // over.
  view.resize(300, 400);
  view.setPlainText(QString("line\n").repeated(500));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QScrollBar* shown = nullptr;
  for (QScrollBar* bar : view.findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical && bar->isVisible()) shown = bar;
  // The parameter decides which side has the bar, so the test looks for the vertical one that is
  // visible instead of relying on verticalScrollBar().
  ASSERT_NE(shown, nullptr);
  ASSERT_GT(shown->maximum(), 0);
  // grab() paints the bar at once, inside the measured call, and nothing but the bar.
  EXPECT_FALSE(UsesThePool([&] { shown->grab(); }));
}

INSTANTIATE_TEST_SUITE_P(Edit, TallView, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LeftBar" : "RightBar"; });

TEST_F(Edit, ScrollBarPaintedInBandsLooksTheSame) {
  QScrollBar plain(Qt::Vertical);
  QScrollBar banded(Qt::Vertical);
  PaintInBands(&banded);
  // Both bars get the same size and state, so the way of painting is the one difference left. A
  // value of 300 out of 1000 puts the slider away from both ends, so groove above and below it is
  // compared too.
  for (QScrollBar* bar : {&plain, &banded}) {
    bar->resize(16, 400);
    bar->setRange(0, 1000);
    bar->setPageStep(150);
    bar->setValue(300);
  }
  EXPECT_EQ(banded.grab().toImage(), plain.grab().toImage());
}

}  // namespace
