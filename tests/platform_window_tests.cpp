// Window timers, painting and the system menu of a running dialog.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "platform_fixture.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

int MsBetween(Clock::time_point from, Clock::time_point to) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

class Timers : public PlatformTest {};

// Tick n never comes before n intervals from the start (less the toolkit's coarse timers' 5 %):
// the timer keeps its schedule, so a tick that a busy machine delivers late can be followed by
// one less than an interval later. Each tick comes before a few intervals have passed: the upper
// bound only catches a tick that is missing or an interval in the wrong unit, and leaves room for
// a loaded machine and a sanitized build.
TEST_F(Timers, TickAboutEveryIntervalWithTheirIds) {
  constexpr int kInterval = 500;
  constexpr int kEarliest = kInterval * 95 / 100 - 5;
  ProbeDialog dialog;
  std::vector<Clock::time_point> ticks;
  dialog.onInitDialog = [&] {
    ticks.push_back(Clock::now());  // when the timer starts
    EXPECT_EQ(dialog.SetTimer(1, kInterval), 1u);
    return TRUE;
  };
  dialog.onTimer = [&](UINT id) {
    if (id == 1) ticks.push_back(Clock::now());
  };
  RunModal(dialog, [&] {
    EXPECT_EQ(dialog.SetTimer(7, 100), 7u);
    EXPECT_TRUE(WaitFor([&] { return ticks.size() >= 4; }, 10000));
    dialog.EndDialog(IDOK);
  });
  ASSERT_GE(ticks.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i == 1 ? "from the start to the first tick" : "between two ticks");
    // Never before its place in the timer's schedule; how late a tick comes is up to how busy the
    // machine is.
    EXPECT_GE(MsBetween(ticks[0], ticks[i]), static_cast<int>(i) * kEarliest);
  }
  EXPECT_THAT(dialog.timerIds, ::testing::Contains(7u));
  for (UINT id : dialog.timerIds) EXPECT_TRUE(id == 1 || id == 7) << id;
}

TEST_F(Timers, HandlerThatBlocksForSeveralIntervalsGetsOneTickAfterwardsNotAPile) {
  ProbeDialog dialog;
  std::vector<Clock::time_point> ticks;
  dialog.onTimer = [&](UINT) {
    ticks.push_back(Clock::now());
    if (ticks.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(600));  // six intervals
  };
  RunModal(dialog, [&] {
    dialog.SetTimer(1, 100);
    EXPECT_TRUE(WaitFor([&] { return ticks.size() >= 4; }, 10000));
    dialog.EndDialog(IDOK);
  });
  ASSERT_GE(ticks.size(), 4u);
  // The tick that came due during the block arrives once; the next ones keep their interval.
  EXPECT_GE(MsBetween(ticks[1], ticks[2]), 50);
  EXPECT_GE(MsBetween(ticks[2], ticks[3]), 50);
}

TEST_F(Timers, StopOnKillTimerAndWithTheWindow) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    dialog.SetTimer(1, 30);
    dialog.SetTimer(2, 30);
    ASSERT_TRUE(WaitFor([&] { return dialog.timerIds.size() >= 4; }));
    EXPECT_TRUE(dialog.KillTimer(1));
    EXPECT_FALSE(dialog.KillTimer(1));
    EXPECT_FALSE(dialog.KillTimer(3));
    ProcessEventsFor(50);
    dialog.timerIds.clear();
    ProcessEventsFor(200);
    EXPECT_THAT(dialog.timerIds, Each(2u));
    dialog.EndDialog(IDOK);
  });
  dialog.timerIds.clear();
  ProcessEventsFor(200);
  EXPECT_TRUE(dialog.timerIds.empty()) << "the timers ended with the window";
  EXPECT_EQ(dialog.SetTimer(1, 30), 0u) << "no window, no timer";
}

TEST_F(Timers, ReachTheWindowWhileABoxItOwnsIsOpen) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    dialog.SetTimer(1, 30);
    const auto waitForTicksThenEnd = [&](QWidget* modal) {
      const std::size_t before = dialog.timerIds.size();
      EXPECT_TRUE(WaitFor([&] { return dialog.timerIds.size() >= before + 3; }));
      PressKey(modal, Qt::Key_Escape);
    };
    AnswerNextModal(waitForTicksThenEnd);
    dialog.MessageBox("待ってね");
    ProbeDialog child(IDD_SMALL, &dialog);
    AnswerNextModal(waitForTicksThenEnd);
    EXPECT_EQ(child.DoModal(), IDCANCEL);
    dialog.EndDialog(IDOK);
  });
}

// A pixel of what the window shows, read from the screen, not painted anew.
QColor ShownPixel(QWidget* window, QPoint at) {
  const QPixmap grab = window->screen()->grabWindow(window->winId(), at.x(), at.y(), 1, 1);
  return grab.toImage().pixelColor(0, 0);
}

class Painting : public PlatformTest {
 protected:
  // Runs body once the window has painted and no paint is pending.
  void RunSettled(ProbeDialog& dialog, const std::function<void()>& body) {
    RunModal(dialog, [&] {
      ASSERT_TRUE(WaitFor([&] { return dialog.paints > 0; }));
      ProcessEventsFor(50);
      body();
      dialog.EndDialog(IDOK);
    });
  }
};

// A spot of 15 by 8 pixels with no control on it.
RECT Spot(const ProbeDialog& dialog) {
  const QPoint at = ToPixels(dialog.Widget(), {185, 95, 0, 0}).topLeft();
  return {at.x(), at.y(), at.x() + 15, at.y() + 8};
}

TEST_F(Painting, GetDcDrawingShowsAtOnceWithoutAPaint) {
  ProbeDialog dialog;
  RunSettled(dialog, [&] {
    QWidget* window = dialog.Widget();
    const RECT kSpot = Spot(dialog);
    ASSERT_EQ(window->childAt(kSpot.left, kSpot.top), nullptr);
    ASSERT_EQ(window->childAt(kSpot.right, kSpot.bottom), nullptr);
    const QColor background = ShownPixel(window, {kSpot.right, kSpot.bottom});
    const int paints = dialog.paints;
    CDC* dc = dialog.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(&kSpot, RGB(255, 0, 0));
    const CBrush frame(RGB(0, 0, 255));
    EXPECT_TRUE(dc->FrameRect(&kSpot, &frame));
    dialog.ReleaseDC(dc);

    EXPECT_EQ(ShownPixel(window, {kSpot.left, kSpot.top}), QColor(0, 0, 255));
    EXPECT_EQ(ShownPixel(window, {kSpot.right - 1, kSpot.bottom - 1}), QColor(0, 0, 255));
    EXPECT_EQ(ShownPixel(window, {kSpot.left + 1, kSpot.top + 1}), QColor(255, 0, 0));
    EXPECT_EQ(ShownPixel(window, {kSpot.right - 2, kSpot.bottom - 2}), QColor(255, 0, 0));
    EXPECT_EQ(ShownPixel(window, {kSpot.right, kSpot.bottom}), background) << "right and bottom are exclusive";
    EXPECT_EQ(dialog.paints, paints);
    ProcessEventsFor(100);
    EXPECT_EQ(dialog.paints, paints) << "drawing through GetDC asks for no paint";
    EXPECT_EQ(ShownPixel(window, {kSpot.left + 1, kSpot.top + 1}), QColor(255, 0, 0));
  });
}

TEST_F(Painting, InvalidateRectLeadsToOnePaintLaterEvenWithDrawingBetween) {
  ProbeDialog dialog;
  RunSettled(dialog, [&] {
    int paints = dialog.paints;
    dialog.InvalidateRect(nullptr, FALSE);
    EXPECT_EQ(dialog.paints, paints) << "the paint comes later, from the loop";
    EXPECT_TRUE(WaitFor([&] { return dialog.paints > paints; }));
    ProcessEventsFor(100);
    EXPECT_EQ(dialog.paints, paints + 1);

    // As a refresh does: invalidate, then draw through GetDC before returning to the loop.
    const RECT kSpot = Spot(dialog);
    paints = dialog.paints;
    dialog.InvalidateRect(nullptr, FALSE);
    CDC* dc = dialog.GetDC();
    dc->FillSolidRect(&kSpot, RGB(0, 128, 0));
    dialog.ReleaseDC(dc);
    EXPECT_TRUE(WaitFor([&] { return dialog.paints > paints; }));
    ProcessEventsFor(100);
    EXPECT_EQ(dialog.paints, paints + 1);
  });
}

TEST_F(Painting, PaintDcDrawsInsideThePaintOverEarlierDrawing) {
  ProbeDialog dialog;
  bool paintDcDrawn = false;
  RunSettled(dialog, [&] {
    QWidget* window = dialog.Widget();
    const RECT kSpot = Spot(dialog);
    CDC* dc = dialog.GetDC();
    dc->FillSolidRect(&kSpot, RGB(255, 0, 0));
    dialog.ReleaseDC(dc);
    dialog.onPaint = [&, kSpot] {
      CPaintDC paint(&dialog);
      paint.FillSolidRect(&kSpot, RGB(0, 255, 0));
      paintDcDrawn = true;
    };
    dialog.InvalidateRect(nullptr, FALSE);
    ASSERT_TRUE(WaitFor([&] { return paintDcDrawn; }));
    ProcessEventsFor(50);
    EXPECT_EQ(ShownPixel(window, {kSpot.left + 2, kSpot.top + 2}), QColor(0, 255, 0)) << "the later drawing shows";
    dialog.onPaint = nullptr;
  });
}

// Counts the paint events that reach the controls of a window and the widgets inside them.
class ControlPaints : public QObject {
 public:
  explicit ControlPaints(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

RECT RectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// The controls are windows of their own: invalidating the dialog paints its own pixels again,
// and a control's area alone is nothing of the dialog's to paint.
TEST_F(Painting, InvalidatingTheWindowRepaintsItsOwnPixelsAndNoControl) {
  ProbeDialog dialog;
  RunSettled(dialog, [&] {
    const ControlPaints controls(dialog.Widget());
    const RECT kSpot = Spot(dialog);
    dialog.onPaint = [&, kSpot] {
      CPaintDC paint(&dialog);
      paint.FillSolidRect(&kSpot, RGB(0, 0, 255));
    };
    int paints = dialog.paints;
    dialog.InvalidateRect(nullptr, FALSE);
    ASSERT_TRUE(WaitFor([&] { return dialog.paints > paints; }));
    ProcessEventsFor(100);
    EXPECT_EQ(ShownPixel(dialog.Widget(), {kSpot.left + 2, kSpot.top + 2}), QColor(0, 0, 255));
    EXPECT_EQ(controls.count, 0);

    paints = dialog.paints;
    const RECT button = RectOf(dialog.Widget(IDC_OTHER)->geometry());
    dialog.InvalidateRect(&button, FALSE);
    ProcessEventsFor(200);
    EXPECT_EQ(dialog.paints, paints);
    EXPECT_EQ(controls.count, 0);
    dialog.onPaint = nullptr;
  });
}

TEST_F(Painting, AControlThatChangesRepaintsItselfWithoutAPaintOfTheWindow) {
  ProbeDialog dialog;
  RunSettled(dialog, [&] {
    const ControlPaints controls(dialog.Widget());
    const int paints = dialog.paints;
    dialog.GetDlgItem(IDC_OTHER).SetWindowText("べつ");
    ASSERT_TRUE(WaitFor([&] { return controls.count > 0; }));
    ProcessEventsFor(100);
    EXPECT_EQ(dialog.paints, paints);
  });
}

// The items of the next pop-up menu as shown, and a click on the one named `choice`.
std::shared_ptr<QStringList> ChooseFromNextMenu(const QString& choice) {
  auto shown = std::make_shared<QStringList>();
  AnswerNextPopup([shown, choice](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      shown->push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
      if (action->text() == choice) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
  });
  return shown;
}

// A right click where no control is.
void RightClickBackground(ProbeDialog& dialog) {
  QWidget* window = dialog.Widget();
  const QPoint at(window->width() - 3, window->height() - 3);
  ASSERT_EQ(window->childAt(at), nullptr);
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
}

class SystemMenu : public PlatformTest {};

TEST_F(SystemMenu, IsTheBackgroundsContextMenuAndSendsTheChosenId) {
  ProbeDialog dialog;
  dialog.onInitDialog = [&] {
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    EXPECT_NE(menu, nullptr);
    if (!menu) return TRUE;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 0x0010, "ばーじょん(&A)...");
    return TRUE;
  };
  const int result = RunModal(dialog, [&] {
    const std::shared_ptr<QStringList> shown = ChooseFromNextMenu(QStringLiteral("ばーじょん(&A)..."));
    RightClickBackground(dialog);
    ASSERT_TRUE(WaitFor([&] { return !dialog.sysCommands.empty(); }));
    EXPECT_THAT(dialog.sysCommands, ElementsAre(0x0010u)) << "the id as chosen";
    EXPECT_GE(shown->size(), 3);
    EXPECT_TRUE(shown->contains(QStringLiteral("&Close")));
    EXPECT_EQ(shown->mid(shown->size() - 2), QStringList({"-", "ばーじょん(&A)..."}));
    EXPECT_TRUE(dialog.HasWindow()) << "a command of the program's own has no default handling";

    ChooseFromNextMenu(QStringLiteral("Mi&nimize"));
    RightClickBackground(dialog);
    EXPECT_TRUE(WaitFor([&] { return dialog.IsIconic() != FALSE; }));
    dialog.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return !dialog.IsIconic(); }));

    ChooseFromNextMenu(QStringLiteral("&Close"));
    RightClickBackground(dialog);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_THAT(dialog.sysCommands, ElementsAre(0x0010u, SC_MINIMIZE, SC_RESTORE, SC_CLOSE));
}

// The window menu's keys come to the window whichever control has the focus, and press nothing.
struct MenuKeyCase {
  const char* name;
  int control;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool windowMenu;  // else the control's own context menu
};

void PrintTo(const MenuKeyCase& row, std::ostream* out) { *out << row.name; }

constexpr int kEndedByTheTest = 42;  // neither IDOK nor IDCANCEL

class WindowMenuKeys : public PlatformTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(WindowMenuKeys, OpenTheMenuAndPressNothing) {
  const MenuKeyCase& row = GetParam();
  ProbeDialog dialog;
  const int result = RunModal(dialog, [&] {
    dialog.Widget(row.control)->setFocus(Qt::TabFocusReason);
    bool shown = false;
    bool closeItem = false;
    AnswerNextPopup([&](QWidget* popup) {
      shown = true;
      for (const QAction* action : popup->actions()) closeItem |= action->text() == QStringLiteral("&Close");
      PressKey(popup, Qt::Key_Escape);
    });
    PressKey(QApplication::focusWidget(), row.key, row.modifiers);
    EXPECT_TRUE(WaitFor([&] { return shown; }));
    EXPECT_EQ(closeItem, row.windowMenu) << (row.windowMenu ? "the window menu" : "the control's own menu");
    ProcessEventsFor(50);
    EXPECT_TRUE(dialog.HasWindow());
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.sysCommands.empty());
    dialog.EndDialog(kEndedByTheTest);
  });
  EXPECT_EQ(result, kEndedByTheTest) << "the focused button was not pressed";
}

// Shift+F10 gives what the Menu key gives: the control's context menu, which for a button is the
// window's. Alt+Space is always the window menu.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowMenuKeys,
    ::testing::Values(MenuKeyCase{"AltSpaceOnTheDefaultButton", IDOK, Qt::Key_Space, Qt::AltModifier, true},
                      MenuKeyCase{"AltSpaceOnAButton", IDC_OTHER, Qt::Key_Space, Qt::AltModifier, true},
                      MenuKeyCase{"AltSpaceInTheTextView", IDC_VIEW, Qt::Key_Space, Qt::AltModifier, true},
                      MenuKeyCase{"AltSpaceInTheComboField", IDC_SORTED_COMBO, Qt::Key_Space, Qt::AltModifier, true},
                      MenuKeyCase{"ShiftF10OnAButton", IDC_OTHER, Qt::Key_F10, Qt::ShiftModifier, true},
                      MenuKeyCase{"ShiftF10InTheTextView", IDC_VIEW, Qt::Key_F10, Qt::ShiftModifier, false}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

// Whether the window waits for the press that starts its move.
bool WaitsForTheMovesPress() {
  return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::SizeAllCursor;
}

// Moving the window is the compositor's, which takes over a press in progress: the command comes
// at the press on its item, before any release. Where the compositor takes no press made on the
// menu, the window's next press starts the move, and that press is no control's.
TEST_F(SystemMenu, MoveComesAtThePressOnItsItemAndTheNextPressIsTheMoves) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    AnswerNextPopup([](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Move"))
          QTest::mousePress(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    RightClickBackground(dialog);
    EXPECT_TRUE(WaitFor([&] { return !dialog.sysCommands.empty(); }));
    EXPECT_THAT(dialog.sysCommands, ElementsAre(SC_MOVE));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseRelease(dialog.Widget(), Qt::LeftButton);
    EXPECT_TRUE(WaitsForTheMovesPress());
    Click(dialog.Widget(IDC_OTHER));
    ProcessEventsFor(50);
    EXPECT_FALSE(WaitsForTheMovesPress());
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 0) << "the press was the move's";
    Click(dialog.Widget(IDC_OTHER));
    EXPECT_EQ(dialog.Count(IDC_OTHER, BN_CLICKED), 1);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(SystemMenu, EscapeEndsTheWaitForTheMovesPressAndNotTheWindow) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    dialog.SendMessage(WM_SYSCOMMAND, SC_MOVE);
    EXPECT_TRUE(WaitsForTheMovesPress());
    PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    ProcessEventsFor(50);
    EXPECT_FALSE(WaitsForTheMovesPress());
    EXPECT_TRUE(dialog.HasWindow());
    dialog.EndDialog(IDOK);
  });
}

// A fixed-size window offers no maximise, and a maximise asked of it anyway (as the toolkit's own
// title bar asks on Wayland) leaves it as it is.
void ExpectNoMaximise(QWidget* window) {
  const QSize size = window->size();
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  window->windowHandle()->setWindowStates(Qt::WindowMaximized);
  ProcessEventsFor(100);
  EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(window->windowHandle()->windowStates() & Qt::WindowMaximized);
  EXPECT_EQ(window->size(), size);
}

TEST_F(SystemMenu, FixedSizeWindowsOfferNoMaximiseAndStayAsTheyAre) {
  for (const UINT templateId : {IDD_PROBE, IDD_SMALL}) {
    SCOPED_TRACE(templateId);
    ProbeDialog dialog(templateId);
    RunModal(dialog, [&] {
      ExpectNoMaximise(dialog.Widget());
      if (templateId == IDD_PROBE) {
        SCOPED_TRACE("a message box");
        AnswerNextModal([](QWidget* box) {
          ExpectNoMaximise(box);
          PressKey(box, Qt::Key_Return);
        });
        dialog.MessageBox("ふくらまない", nullptr, MB_OK);
      }
      dialog.EndDialog(IDOK);
    });
  }
}

}  // namespace
