/*
 * Supplies the dialogs, message tables and helpers that the framework's tests run on.
 * PlatformTest::SetUp installs the resource table built here from static templates, and the
 * helpers that look a template up by its id need that to have happened first. In a running dialog,
 * messages that match the table's entries reach handlers that first record them and then run the
 * hook a test has set, if there is one. A test therefore acts through the hooks while the dialog
 * runs and reads the recorded lists and counters.
 */
#include "platform_fixture.h"

#include <QApplication>

#include <algorithm>

ProbeApp theTestApp;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DialogFont kFont = {"Test Gothic", 9, 400, false, FontPitch::Variable};

// The two combo boxes differ in CBS_SORT and the two list boxes in LBS_SORT, so a test can run the
// same steps on a sorted and an unsorted control.
const DialogItemTemplate kProbeItems[] = {
    {IDOK, ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 180, 7, 50, 14, "OK"},
    {IDC_SORTED_COMBO, ControlClass::ComboBox, kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 7, 7, 80,
     60, ""},
    {IDC_PLAIN_COMBO, ControlClass::ComboBox, kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 90, 7, 80, 60, "", 0,
     "選ぶもの"},
    {IDC_SORTED_LIST, ControlClass::ListBox, kChild | LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0, 7,
     25, 80, 40, ""},
    {IDC_PLAIN_LIST, ControlClass::ListBox, kChild | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0, 90, 25, 80,
     40, ""},
    {IDC_VIEW, ControlClass::Edit,
     kChild | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
         WS_HSCROLL | WS_TABSTOP,
     WS_EX_LEFTSCROLLBAR, 7, 70, 163, 60, "", 0, "ビュー"},
    {IDC_OTHER, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 180, 40, 50, 14, "ほか"},
    {IDCANCEL, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 180, 58, 50, 14, "やめる"},
    {IDC_FRAME, ControlClass::Button, kChild | BS_GROUPBOX, 0, 175, 30, 60, 48, "枠"},
    {IDC_NOTE, ControlClass::Static, kChild | SS_LEFT | SS_NOPREFIX, 0, 7, 140, 160, 10, "メモ <b>&"},
};

const DialogItemTemplate kSmallItems[] = {
    {IDOK, ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 8, 20, 40, 14, "OK"},
    {IDCANCEL, ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 52, 20, 40, 14, "やめる"},
};

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

const DialogTemplate kProbe = {IDD_PROBE, kPopup | WS_MINIMIZEBOX, 0, 0, 0, 240, 160, "プローブ", kFont, kProbeItems};
const DialogTemplate kPlaced = {IDD_PLACED, kPopup | WS_VISIBLE, 0,     kPlacedX,   kPlacedY, 100,
                                40,         "置き場所",          kFont, kSmallItems};
const DialogTemplate kSmall = {IDD_SMALL, kPopup, 0, 0, 0, 100, 40, "小窓", kFont, kSmallItems};

const DialogTemplate* const kDialogs[] = {&kProbe, &kPlaced, &kSmall};
const StringResource kStrings[] = {{IDS_WARNING, kWarningText}};
const ResourceTable kResources = {kDialogs, kStrings, {}};

}  // namespace

MessageMap<ProbeApp> ProbeApp::Messages() {
  // ID_HELP has an entry here and none in ProbeDialog's table, while IDC_OTHER has one in both, so
  // the two counters tell a command that went past the dialog from one it took.
  static constexpr MessageEntry<ProbeApp> kMap[] = {
      {WM_COMMAND, BN_CLICKED, ID_HELP, &ProbeApp::OnHelpCommand},
      {WM_COMMAND, BN_CLICKED, IDC_OTHER, &ProbeApp::OnOtherCommand},
  };
  return kMap;
}

MessageMap<ProbeDialog> ProbeDialog::Messages() {
  // A notification without an entry here, such as a list box's, leaves no trace in commands.
  static constexpr MessageEntry<ProbeDialog> kMap[] = {
      {WM_COMMAND, BN_CLICKED, IDC_OTHER, &ProbeDialog::OnOther},
      {WM_COMMAND, CBN_SELCHANGE, IDC_SORTED_COMBO, &ProbeDialog::OnSortedComboChange},
      {WM_COMMAND, CBN_SELCHANGE, IDC_PLAIN_COMBO, &ProbeDialog::OnPlainComboChange},
      {WM_TIMER, 0, 0, &ProbeDialog::OnTimer},
      {WM_PAINT, 0, 0, &ProbeDialog::OnPaint},
      {WM_SYSCOMMAND, 0, 0, &ProbeDialog::OnSysCommand},
      {WM_DROPFILES, 0, 0, &ProbeDialog::OnDropFiles},
  };
  return kMap;
}

DialogUnitRect TemplateRect(int dialogId, int controlId) {
  for (const DialogItemTemplate& item : AfxFindDialogTemplate(dialogId)->items)
    if (item.id == controlId) return {item.x, item.y, item.cx, item.cy};
  // A function that returns a value cannot use ASSERT, so an unknown id marks the test as failed
  // and the caller goes on with an all-zero rectangle.
  ADD_FAILURE() << "no control " << controlId;
  return {};
}

DialogUnitRect TemplateSize(int dialogId) {
  const DialogTemplate* dialog = AfxFindDialogTemplate(dialogId);
  return {dialog->x, dialog->y, dialog->cx, dialog->cy};
}

QRect ToPixels(const QWidget* dialog, const DialogUnitRect& rect) {
  return DialogPixels(dialog->font(), rect.x, rect.y, rect.cx, rect.cy);
}

int ProbeDialog::Count(int id, UINT code) const {
  return static_cast<int>(std::count(commands.begin(), commands.end(), std::pair<int, UINT>(id, code)));
}

BOOL ProbeDialog::OnInitDialog() {
  // The base class goes first, so the hook finds its work done. The hook's result is passed on
  // unchanged.
  CDialog::OnInitDialog();
  return onInitDialog ? onInitDialog() : TRUE;
}

void ProbeDialog::OnTimer(UINT id) {
  // Recorded before the hook runs, so a hook that looks at timerIds already finds the current tick
  // in it.
  timerIds.push_back(id);
  if (onTimer) onTimer(id);
}

void ProbeDialog::OnPaint() {
  ++paints;
  if (onPaint) onPaint();
  Default();
}

void ProbeDialog::OnSysCommand(UINT id, LPARAM) {
  sysCommands.push_back(id);
  // A hook that still wants the usual handling can call Default itself, which the class makes
  // public.
  if (onSysCommand)
    onSysCommand(id);
  else
    Default();
}

void ProbeDialog::OnDropFiles(HDROP drop) {
  ++drops;
  if (onDropFiles) onDropFiles(drop);
  // This releases the drop handle, so a hook must neither keep it for later nor finish it itself.
  DragFinish(drop);
}

void PlatformTest::SetUp() {
  WindowTest::SetUp();
  AfxSetResourceTable(&kResources);
}

int FocusedControl(const ProbeDialog& dialog) {
  // Focus may sit on a widget inside a control, as with a combo box's edit field, so the walk goes
  // up through the parents until one is a control's own widget. The ids come from the IDD_PROBE
  // template, so the dialog must have been made from it.
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
    for (const DialogItemTemplate& item : AfxFindDialogTemplate(IDD_PROBE)->items)
      if (item.id != IDC_FRAME && item.id != IDC_NOTE && dialog.Widget(item.id) == widget) return item.id;
  return 0;
}
