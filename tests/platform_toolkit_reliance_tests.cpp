// What the framework and its tests rely on in the toolkit beyond its documented behaviour,
// checked on Qt 6.4.2. Each test pins one such behaviour where it is used, so that a Qt that
// changes it fails here, by name, and not only in a test of the behaviour built on it.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QBackingStore>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTranslator>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/pooled_threads.h"
#include "support/window_test.h"
#include "view_edit.h"

namespace {

class ToolkitReliance : public WindowTest {};

// Each row of a table is named after its name field.
constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };

// An editable combo box set up as the combo box control's (no insertion, duplicates allowed, no
// completer) with the items "abc" and "b", and a line edit after it to take the focus.
class ComboWindow {
 public:
  explicit ComboWindow(bool editingFinishedDisconnected) {
    auto* layout = new QVBoxLayout(&m_window);
    m_combo = new QComboBox;
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setDuplicatesEnabled(true);
    m_combo->setCompleter(nullptr);
    m_combo->addItems({QStringLiteral("abc"), QStringLiteral("b")});
    m_combo->setCurrentIndex(-1);
    if (editingFinishedDisconnected)
      QObject::disconnect(m_combo->lineEdit(), SIGNAL(editingFinished()), m_combo, nullptr);
    QObject::connect(m_combo, &QComboBox::activated, [this](int index) { activated.push_back(index); });
    layout->addWidget(m_combo);
    layout->addWidget(new QLineEdit);
    m_window.show();
    m_window.activateWindow();
  }

  QComboBox* combo() const { return m_combo; }
  bool Active() const { return m_window.isActiveWindow(); }

  std::vector<int> activated;

 private:
  QWidget m_window;
  QComboBox* m_combo;
};

struct ComboEditingCase {
  const char* name;
  int key;  // what ends the editing: Enter, or Tab, which takes the focus away
  bool editingFinishedDisconnected;
  std::vector<int> activated;
};
void PrintTo(const ComboEditingCase& row, std::ostream* out) { *out << row.name; }

class ComboEditing : public ToolkitReliance, public ::testing::WithParamInterface<ComboEditingCase> {};

// The combo box control removes the combo's own connection from its edit field's editingFinished
// (a private slot) so that typed text chooses nothing.
TEST_P(ComboEditing, TypedItemTextIsActivatedOnlyThroughTheEditFieldsEditingFinished) {
  const ComboEditingCase& row = GetParam();
  ComboWindow window(row.editingFinishedDisconnected);
  ASSERT_TRUE(WaitFor([&] { return window.Active(); }));
  window.combo()->setFocus();
  QTest::keyClicks(window.combo()->lineEdit(), "b");
  PressKey(window.combo()->lineEdit(), row.key);
  EXPECT_EQ(window.combo()->lineEdit()->hasFocus(), row.key != Qt::Key_Tab);
  EXPECT_EQ(window.activated, row.activated);
  EXPECT_EQ(window.combo()->currentIndex(), row.activated.empty() ? -1 : row.activated.back());
}

INSTANTIATE_TEST_SUITE_P(ToolkitReliance, ComboEditing,
                         ::testing::Values(ComboEditingCase{"EnterAsTheToolkitLeavesIt", Qt::Key_Return, false, {1}},
                                           ComboEditingCase{"LeavingAsTheToolkitLeavesIt", Qt::Key_Tab, false, {1}},
                                           ComboEditingCase{"EnterDisconnected", Qt::Key_Return, true, {}},
                                           ComboEditingCase{"LeavingDisconnected", Qt::Key_Tab, true, {}}),
                         RowName);

// A view with no line wrapping, 200 by 100 pixels, on a line far wider than itself followed by
// short lines, shown first at its top and then at its end: the wide line keeps its layout out of
// view.
class ShownView {
 public:
  ShownView() : m_edit(nullptr, false, false) {
    m_edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit.resize(200, 100);
    m_edit.setPlainText(QString(400, QChar('w')) + QStringLiteral("\nshort").repeated(50));
    m_edit.show();
  }
  ~ShownView() { m_edit.hide(); }

  // The wide line laid out at the top, then the view at the end.
  bool ShowTheEnd() {
    if (!WaitFor([&] { return WiderThanTheView(); })) return false;
    m_edit.moveCursor(QTextCursor::End);
    m_edit.ensureCursorVisible();
    ProcessEventsFor(20);
    return m_edit.verticalScrollBar()->value() > 0;
  }

  ViewEdit& edit() { return m_edit; }
  qreal DocumentWidth() const { return m_edit.document()->documentLayout()->documentSize().width(); }
  bool WiderThanTheView() const { return DocumentWidth() > m_edit.viewport()->width(); }

 private:
  ViewEdit m_edit;
};

// ViewEdit::UpdateScrollRanges sends the view a resize event of its own making.
TEST_F(ToolkitReliance, MadeUpResizeEventOfTheSameSizeSetsTheScrollRangesFromTheDocument) {
  ShownView view;
  ViewEdit& edit = view.edit();
  ASSERT_TRUE(view.ShowTheEnd());
  const int horizontal = edit.horizontalScrollBar()->maximum();
  const int vertical = edit.verticalScrollBar()->maximum();
  ASSERT_GT(horizontal, 0);
  ASSERT_GT(vertical, 0);
  edit.horizontalScrollBar()->setRange(0, 12345);
  edit.verticalScrollBar()->setRange(0, 12345);
  edit.UpdateScrollRanges(false);
  EXPECT_EQ(edit.horizontalScrollBar()->maximum(), horizontal);
  EXPECT_EQ(edit.verticalScrollBar()->maximum(), vertical);
}

struct RelayOutCase {
  const char* name;
  bool relayOut;  // the made-up event's old width differs from the view's
  bool wideLineForgotten;
};
void PrintTo(const RelayOutCase& row, std::ostream* out) { *out << row.name; }

class MadeUpResizeEvent : public ToolkitReliance, public ::testing::WithParamInterface<RelayOutCase> {};

// The document counts the width of every line it has laid out, also one out of view; only a
// resize event from another width drops those layouts, so that the width is that of the view.
TEST_P(MadeUpResizeEvent, FromAnotherWidthAloneDropsTheLayoutOfALineOutOfView) {
  const RelayOutCase& row = GetParam();
  ShownView view;
  ViewEdit& edit = view.edit();
  ASSERT_TRUE(view.ShowTheEnd());
  ASSERT_TRUE(view.WiderThanTheView());
  edit.UpdateScrollRanges(row.relayOut);
  EXPECT_EQ(!view.WiderThanTheView(), row.wideLineForgotten) << view.DocumentWidth();
  EXPECT_EQ(edit.horizontalScrollBar()->maximum() == 0, row.wideLineForgotten);
}

INSTANTIATE_TEST_SUITE_P(ToolkitReliance, MadeUpResizeEvent,
                         ::testing::Values(RelayOutCase{"SameWidth", false, false},
                                           RelayOutCase{"AnotherWidth", true, true}),
                         RowName);

// A white widget, 100 by 100 pixels, that counts its paints.
class WhiteWidget : public QWidget {
 public:
  WhiteWidget() { resize(100, 100); }
  int paints = 0;
  // Shown, and its first paints over.
  bool ShowAndPaint() {
    show();
    if (!QTest::qWaitForWindowExposed(this) || !WaitFor([&] { return paints > 0; })) return false;
    ProcessEventsFor(20);
    return true;
  }
  // The pixel the screen shows, read back without painting anything anew.
  QColor Shown(QPoint at) const { return screen()->grabWindow(winId()).toImage().pixelColor(at); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    ++paints;
  }
};

// DialogHost::ShowDrawing draws into its window's backing store outside the paint cycle: what it
// draws shows, and a later repaint of other pixels of the window leaves it there.
TEST_F(ToolkitReliance, DrawingIntoAWindowsBackingStoreShowsAndOutlivesARepaintElsewhere) {
  WhiteWidget widget;
  ASSERT_TRUE(widget.ShowAndPaint());
  QBackingStore* store = widget.backingStore();
  ASSERT_NE(store, nullptr);
  const QRect drawn(10, 10, 20, 20);
  store->beginPaint(drawn);
  QPainter(store->paintDevice()).fillRect(drawn, Qt::red);
  store->endPaint();
  store->flush(drawn, widget.windowHandle());
  EXPECT_EQ(widget.Shown({15, 15}), QColor(Qt::red));

  const int paints = widget.paints;
  widget.update(QRect(60, 60, 20, 20));
  ASSERT_TRUE(WaitFor([&] { return widget.paints > paints; }));
  ProcessEventsFor(20);
  EXPECT_EQ(widget.Shown({15, 15}), QColor(Qt::red));
  EXPECT_EQ(widget.Shown({65, 65}), QColor(Qt::white));
  widget.hide();
}

// The icon theme's PNG files, and so the package they go into, are the same bytes for the same
// image whenever they are written: Qt's PNG writer puts no time (a tIME chunk) and no text into
// them.
TEST_F(ToolkitReliance, PngOfAnImageIsTheSameBytesWithNoTimeOrText) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixel(3, 4, qRgb(0, 128, 0));
  const auto png = [&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
  };
  const QByteArray first = png();
  EXPECT_EQ(png(), first);
  for (const char* chunk : {"tIME", "tEXt", "zTXt", "iTXt"}) EXPECT_FALSE(first.contains(chunk)) << chunk;
}

// NameControls names a combo box through a label never shown: the toolkit gives an editable
// combo box its text as its accessible name here, its own name only while the text is empty, and
// reports every sibling label whose buddy it is as labelling it, a hidden one too.
TEST_F(ToolkitReliance, ComboBoxIsNamedByItsTextAndLabelledByAHiddenBuddyLabel) {
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);
  combo->setAccessibleName(QStringLiteral("own name"));
  auto* label = new QLabel(QStringLiteral("label"), &window);
  label->hide();
  label->setBuddy(combo);
  combo->setEditText(QStringLiteral("chosen"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("chosen"));
  combo->clearEditText();
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("own name"));
  const auto labels = accessible->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("label"));
}

class WindowMenuText : public ToolkitReliance, public ::testing::WithParamInterface<const char*> {};

// The window menu's commands take the toolkit's Japanese texts of its MDI window's menu, looked
// up by that window's translation context and its English texts.
TEST_P(WindowMenuText, HasAJapaneseTranslationInTheMdiWindowsContext) {
  QTranslator japanese;
  ASSERT_TRUE(japanese.load(QLocale(QStringLiteral("ja")), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  const QString text = japanese.translate("QMdiSubWindow", GetParam());
  EXPECT_FALSE(text.isEmpty());
  EXPECT_NE(text, QString::fromLatin1(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ToolkitReliance, WindowMenuText,
                         ::testing::Values("&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             if (*c != '&') name += *c;
                           return name;
                         });

// With no display, no platform plugin starts: Qt 6.4.2 then sends a fatal message from
// QApplication's constructor, after the plugins' warnings, and aborts. AfxWinInit holds the
// toolkit's messages while it starts and puts the application's one line in place of that end.
// This program (whose application object, ProbeApp, says "probe: no display") started anew
// without a display shows it.
TEST_F(ToolkitReliance, NoDisplayEndsTheStartWithAFatalMessage) {
  const TempDir dir;
  const std::string errors = dir / "errors";
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name = std::string_view(*entry).substr(0, std::string_view(*entry).find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM") settings.emplace_back(*entry);
  }
  settings.emplace_back("QT_QPA_PLATFORM=xcb");
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  char name[] = "platform_tests";
  char noTests[] = "--gtest_filter=-*";
  char* arguments[] = {name, noTests, nullptr};

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
    execve("/proc/self/exe", arguments, environment.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ", as by the toolkit's abort";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadBytes(errors), "probe: no display\n") << "the application's line alone";
}

// Why the text view's scroll bar paints in bands: the raster engine hands a scroll bar's tall
// gradient and translucent lines to the global thread pool.
TEST_F(ToolkitReliance, ATallScrollBarPaintsThroughTheGlobalThreadPool) {
  QScrollBar bar(Qt::Vertical);
  bar.resize(16, 400);
  bar.setRange(0, 1000);
  EXPECT_TRUE(UsesThePool([&] { bar.grab(); }));
}

}  // namespace
