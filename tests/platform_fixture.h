// The framework's tests on their own: an application object, a few dialog templates and a dialog
// that records what reaches its message table, with hooks to act inside its handlers.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/dialog_pixels.h"
#include "support/window_test.h"

enum : int {
  IDD_PROBE = 10,   // hidden until shown, every kind of control
  IDD_PLACED = 11,  // visible from its creation, at kPlacedX, kPlacedY
  IDD_SMALL = 12,   // hidden, a button or two
  IDS_WARNING = 20,

  IDC_SORTED_COMBO = 100,
  IDC_PLAIN_COMBO,
  IDC_SORTED_LIST,
  IDC_PLAIN_LIST,
  IDC_VIEW,
  IDC_OTHER,
  IDC_NOTE,
  IDC_FRAME,
};

constexpr int kPlacedX = 20;
constexpr int kPlacedY = 30;
constexpr const char* kWarningText = "ファイルがありません。";

// A template item's rectangle in dialog units.
struct DialogUnitRect {
  int x, y, cx, cy;
};
DialogUnitRect TemplateRect(int dialogId, int controlId);
DialogUnitRect TemplateSize(int dialogId);
// Dialog units to pixels for the dialog's font (see DialogPixels).
QRect ToPixels(const QWidget* dialog, const DialogUnitRect& rect);

// The one application object, as a program has; its table counts the commands that reach it.
class ProbeApp : public MessageMapped<ProbeApp, CWinApp> {
 public:
  static MessageMap<ProbeApp> Messages();
  std::string NoDisplayMessage() const override { return "probe: no display"; }

  int helpCommands = 0;
  int otherCommands = 0;  // IDC_OTHER, which ProbeDialog's table handles itself

 private:
  void OnHelpCommand() { ++helpCommands; }
  void OnOtherCommand() { ++otherCommands; }
};
extern ProbeApp theTestApp;

class ProbeDialog : public MessageMapped<ProbeDialog, CDialog> {
 public:
  explicit ProbeDialog(UINT templateId = IDD_PROBE, CWnd* parent = nullptr) : MessageMapped(templateId, parent) {}

  static MessageMap<ProbeDialog> Messages();

  // Hooks run inside the handlers; set them before DoModal.
  std::function<BOOL()> onInitDialog;
  std::function<void(UINT id)> onTimer;
  std::function<void()> onPaint;                // before the default handling
  std::function<void(UINT id)> onSysCommand;    // when set, instead of the default handling
  std::function<void(HDROP drop)> onDropFiles;  // then the handler calls DragFinish

  // What reached the table's entries, in order.
  std::vector<std::pair<int, UINT>> commands;  // (control id, notification code)
  std::vector<UINT> timerIds;
  std::vector<UINT> sysCommands;
  int paints = 0;
  int drops = 0;

  template <class T>
  T& Item(int id) const {
    return GetDlgItem<T>(id);
  }
  QWidget* Widget() const { return AfxWidgetOf(this); }
  QWidget* Widget(int id) const { return AfxWidgetOf(&GetDlgItem(id)); }
  int Count(int id, UINT code) const;

  using CWnd::Default;

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnOther() { commands.emplace_back(IDC_OTHER, BN_CLICKED); }
  void OnSortedComboChange() { commands.emplace_back(IDC_SORTED_COMBO, CBN_SELCHANGE); }
  void OnPlainComboChange() { commands.emplace_back(IDC_PLAIN_COMBO, CBN_SELCHANGE); }
  void OnTimer(UINT id);
  void OnPaint();
  void OnSysCommand(UINT id, LPARAM);
  void OnDropFiles(HDROP drop);
};

// Each test starts with the test resources and an empty settings folder.
class PlatformTest : public WindowTest {
 protected:
  void SetUp() override;
};

// The control id of the control that holds the focus (its edit field counts), or 0.
int FocusedControl(const ProbeDialog& dialog);

// Readable failure messages for the toolkit's strings.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
