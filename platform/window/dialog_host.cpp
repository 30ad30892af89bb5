#include "dialog_host.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QSysInfo>
#include <QUrl>
#include <QWindow>

#include "control_names.h"
#include "dialog_units.h"
#include "drop_handle.h"
#include "fixed_size.h"
#include "icons.h"
#include "qt_text.h"
#include "window_move.h"

namespace {

Qt::WindowFlags FlagsFor(const DialogTemplate& dialog) {
  Qt::WindowFlags flags = (dialog.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint;
  if ((dialog.style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (dialog.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dialog.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

// The file name a file URL gives on this machine, or "" for one that names no local file. The
// bytes come from the URL's percent-encoded path, so a name that is not valid UTF-8 keeps them.
std::string LocalFileName(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0 &&
      host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
    return {};
  const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (name.contains('\0')) return {};  // no file name holds a zero byte
  return std::string(name.constData(), static_cast<std::size_t>(name.size()));
}

std::vector<std::string> LocalFileNames(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (std::string name = LocalFileName(url); !name.empty()) names.push_back(std::move(name));
  return names;
}

// The names are only read, never taken: the source is told they were copied, so that it does
// not remove the files after a drop it proposed as a move.
bool AcceptAsCopy(QDropEvent* event) {
  if (LocalFileNames(event->mimeData()).empty() || !(event->possibleActions() & Qt::CopyAction)) return false;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

// The window menu. Moving the window is the compositor's work, which it takes over only while the
// pointer's button is down, so that command is given at the press on its item (see
// StartWindowMove); a menu gives the others at the release.
class WindowMenu : public QMenu {
 public:
  using QMenu::QMenu;
  UINT pressedCommand = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QAction* action = actionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && action && action->isEnabled() && action->data().toUInt() == SC_MOVE) {
      pressedCommand = SC_MOVE;
      close();
      return;
    }
    QMenu::mousePressEvent(event);
  }
};

// Draws into the window's drawing layer; when done, the window shows the area drawn.
class DrawingSurface : public PaintSurface {
 public:
  explicit DrawingSurface(DialogHost& host) : m_host(host), m_painter(&host.Drawing()) {
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
  }
  ~DrawingSurface() override {
    m_painter.end();
    m_host.AddDrawing(m_drawn);
    m_host.ShowDrawing(m_drawn);
  }
  QPainter& Painter() override { return m_painter; }
  void Drawn(const QRect& area) override { m_drawn |= area; }

 private:
  DialogHost& m_host;
  QPainter m_painter;
  QRect m_drawn;
};

// Draws straight onto the window inside its paint event. What it draws over shows instead of
// the drawing layer there, being drawn later.
class PaintEventSurface : public PaintSurface {
 public:
  explicit PaintEventSurface(DialogHost& host) : m_host(host), m_painter(&host) {}
  QPainter& Painter() override { return m_painter; }
  void Drawn(const QRect& area) override { m_host.ClearDrawing(area); }

 private:
  DialogHost& m_host;
  QPainter m_painter;
};

}  // namespace

DialogHost::DialogHost(CDialog& dialog, const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner, FlagsFor(dialogTemplate)), WindowBinding(dialog), m_template(dialogTemplate) {
  InstallDialogAccessibility();
  setFont(DialogFontFor(dialogTemplate.font));
  const DialogUnits units(font());
  SetText(dialogTemplate.caption ? dialogTemplate.caption : "");
  setFixedSize(units.X(dialogTemplate.cx), units.Y(dialogTemplate.cy));
  KeepFromMaximising(this);
  setSizeGripEnabled(false);
  setAcceptDrops(false);

  QWidget* previous = nullptr;
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    m_controls.push_back(CreateControl(*this, item, units));
    QWidget* widget = m_controls.back().binding->Widget();
    if (widget->focusPolicy() & Qt::TabFocus) {
      if (previous) setTabOrder(previous, widget);
      previous = widget;
    }
  }
  NameControls(*this, dialogTemplate.items, m_controls);
  ResetSystemMenu();
  // The window menu's keys are the window's, before the focused control sees them: a button
  // would take Alt+Space for a press of its own.
  if (dialogTemplate.style & WS_SYSMENU)
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this, [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0))); });
  new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this, [this] { ShowFocusContextMenu(); });
  m_drawing = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  m_drawing.fill(Qt::transparent);
}

DialogHost::~DialogHost() = default;

CWnd* DialogHost::FindChild(int id) const {
  for (const DialogControl& control : m_controls)
    if (control.binding->ControlId() == id) return control.wnd.get();
  return nullptr;
}

void DialogHost::Present(bool focusFirstTabStop) {
  if (m_template.style & WS_VISIBLE) {
    // A window visible from its creation stands where its template puts it.
    const DialogUnits units(font());
    QPoint at(units.X(m_template.x), units.Y(m_template.y));
    if (parentWidget()) at = parentWidget()->mapToGlobal(at);
    move(at);
  }
  setWindowModality(Qt::ApplicationModal);  // before showing: a window shown first is not modal
  show();
  activateWindow();
  if (!focusFirstTabStop) return;
  for (const DialogControl& control : m_controls) {
    QWidget* widget = control.binding->Widget();
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) {
      widget->setFocus(Qt::TabFocusReason);
      break;
    }
  }
}

void DialogHost::End(int result) {
  m_ending = true;
  done(result);
}

LRESULT DialogHost::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: Dispatch(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); break;
        case SC_MINIMIZE: showMinimized(); break;
        case SC_RESTORE: showNormal(); break;
        case SC_MOVE: StartWindowMove(this); break;
        default: break;
      }
      return 0;
    case WM_SETICON: {
      const int kind = wParam == ICON_BIG ? 1 : 0;
      HICON previous = m_icons[kind];
      m_icons[kind] = reinterpret_cast<HICON>(lParam);
      QIcon icon;
      for (HICON each : m_icons)
        if (each)
          for (const QSize& size : each->icon.availableSizes()) icon.addPixmap(each->icon.pixmap(size));
      setWindowIcon(icon);
      return reinterpret_cast<LRESULT>(previous);
    }
    default: return 0;
  }
}

CMenu* DialogHost::SystemMenu(BOOL revert) {
  if (!(m_template.style & WS_SYSMENU)) return nullptr;
  if (revert) {
    ResetSystemMenu();
    return nullptr;
  }
  return &m_systemMenu;
}

// The window commands every window's menu starts with, in the toolkit's language. The dialogs
// built here have a fixed size, so sizing and maximising are always greyed. The texts are the
// toolkit's translations of its MDI window's menu, looked up by its context and English texts,
// which are no API (checked on Qt 6.4.2; pinned by ToolkitReliance/WindowMenuText).
void DialogHost::ResetSystemMenu() {
  m_systemMenu = CMenu();
  const auto text = [](const char* source) { return ToAnsi(QCoreApplication::translate("QMdiSubWindow", source)); };
  m_systemMenu.AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, text("&Restore").c_str());
  m_systemMenu.AppendMenu(MF_STRING, SC_MOVE, text("&Move").c_str());
  m_systemMenu.AppendMenu(MF_STRING | MF_GRAYED, SC_SIZE, text("&Size").c_str());
  if (m_template.style & WS_MINIMIZEBOX) m_systemMenu.AppendMenu(MF_STRING, SC_MINIMIZE, text("Mi&nimize").c_str());
  m_systemMenu.AppendMenu(MF_STRING | MF_GRAYED, SC_MAXIMIZE, text("Ma&ximize").c_str());
  m_systemMenu.AppendMenu(MF_SEPARATOR);
  m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, text("&Close").c_str());
}

void DialogHost::ShowSystemMenu(const QPoint& at) {
  WindowMenu menu(this);
  for (const CMenu::Item& item : m_systemMenu.Items()) {
    if (item.flags & MF_SEPARATOR) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(FromAnsi(item.text));
    action->setEnabled(!(item.flags & MF_GRAYED));
    action->setData(item.id);
  }
  if (QAction* chosen = menu.exec(at))
    Dispatch(WM_SYSCOMMAND, chosen->data().toUInt());
  else if (menu.pressedCommand)
    Dispatch(WM_SYSCOMMAND, menu.pressedCommand);
}

// Shift+F10: what the Menu key gives, the context menu of the control with the focus, at its
// caret where it has one. A control without a menu of its own leaves the event to the window,
// whose context menu is the window menu.
void DialogHost::ShowFocusContextMenu() {
  QWidget* target = focusWidget() ? focusWidget() : this;
  const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
  QCoreApplication::sendEvent(target, &event);
}

void DialogHost::AcceptDrops(BOOL accept) { setAcceptDrops(accept); }

std::unique_ptr<PaintSurface> DialogHost::ClientSurface() { return std::make_unique<DrawingSurface>(*this); }

std::unique_ptr<PaintSurface> DialogHost::PaintEventSurface() {
  if (!m_inPaintEvent) return ClientSurface();
  return std::make_unique<::PaintEventSurface>(*this);
}

QRegion DialogHost::OwnPixels(const QRegion& area) const {
  QRegion own = area & rect();
  for (const DialogControl& control : m_controls) {
    const QWidget* widget = control.binding->Widget();
    if (widget->isVisible()) own -= widget->geometry();
  }
  return own;
}

// The controls repaint when they change, not when the window is invalidated.
void DialogHost::Invalidate(const QRect* area) {
  const QRegion own = OwnPixels(area ? QRegion(*area) : QRegion(rect()));
  if (!own.isEmpty()) update(own);
}

// Straight into the window's backing store and onto the screen: nothing else is painted for it.
// That the toolkit's own repaints of other pixels leave these in the store, and that the store is
// laid out as the window, is no API (checked on Qt 6.4.2; pinned by
// ToolkitReliance.DrawingIntoAWindowsBackingStore*).
void DialogHost::ShowDrawing(const QRect& area) {
  QBackingStore* store = backingStore();
  const QRegion shown = OwnPixels(area);
  if (m_inPaintEvent || shown.isEmpty() || !isVisible() || !store || !windowHandle()) return;
  store->beginPaint(shown);
  {
    QPainter painter(store->paintDevice());
    painter.setClipRegion(shown);
    painter.drawImage(area.topLeft(), m_drawing, area);
  }
  store->endPaint();
  if (windowHandle()->isExposed()) store->flush(shown, windowHandle());
}

void DialogHost::ClearDrawing(const QRect& area) {
  QPainter painter(&m_drawing);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(area, Qt::transparent);
  m_drawn -= area;
}

// Qt also paints the window beneath a control that repaints itself; only a paint that reaches
// the window's own pixels is a WM_PAINT.
void DialogHost::paintEvent(QPaintEvent* event) {
  if (!OwnPixels(event->region()).isEmpty()) {
    m_inPaintEvent = true;
    Dispatch(WM_PAINT);
    m_inPaintEvent = false;
  }
  const QRegion drawn = event->region() & m_drawn;
  if (drawn.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRegion(drawn);
  painter.drawImage(drawn.boundingRect().topLeft(), m_drawing, drawn.boundingRect());
}

void DialogHost::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    Dispatch(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED));
    return;
  }
  QDialog::keyPressEvent(event);  // Enter presses the default button, Esc comes to reject()
}

// Esc: the IDCANCEL command.
void DialogHost::reject() { Dispatch(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

// The close box: the system's close command, whose default is the IDCANCEL command.
void DialogHost::closeEvent(QCloseEvent* event) {
  if (m_ending) {
    event->accept();
    return;
  }
  event->ignore();
  Dispatch(WM_SYSCOMMAND, SC_CLOSE);
}

// The window manager's menu cannot take the program's items, so the window offers its system
// menu on a right click on its background.
void DialogHost::contextMenuEvent(QContextMenuEvent* event) {
  if (m_template.style & WS_SYSMENU) ShowSystemMenu(event->globalPos());
}

void DialogHost::dragEnterEvent(QDragEnterEvent* event) {
  if (!AcceptAsCopy(event)) event->ignore();
}

void DialogHost::dragMoveEvent(QDragMoveEvent* event) {
  if (!AcceptAsCopy(event)) event->ignore();
}

void DialogHost::dropEvent(QDropEvent* event) {
  if (!AcceptAsCopy(event)) return event->ignore();
  Dispatch(WM_DROPFILES, reinterpret_cast<WPARAM>(NewDropHandle(LocalFileNames(event->mimeData()))));
}
