// The Qt window of a running dialog. It builds the template's controls, turns Qt's events into
// the dialog's messages and gives the program a client-area device context whose drawing shows
// at once, outside the paint cycle. Its own pixels are the client area less its controls, which
// are windows of their own: invalidating the window and WM_PAINT concern only those pixels.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRegion>

#include <vector>

#include "control_bindings.h"
#include "drawn_status.h"
#include "platform/dialog.h"
#include "platform/menu.h"

class DialogHost : public QDialog, public WindowBinding {
 public:
  DialogHost(CDialog& dialog, const DialogTemplate& dialogTemplate, QWidget* owner);
  ~DialogHost() override;

  QWidget* Widget() const override { return const_cast<DialogHost*>(this); }
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CWnd* FindChild(int id) const override;
  CMenu* SystemMenu(BOOL revert) override;
  void AcceptDrops(BOOL accept) override;
  std::unique_ptr<PaintSurface> ClientSurface() override;
  std::unique_ptr<PaintSurface> PaintEventSurface() override;

  // Places and shows the window; with `focusFirstTabStop` the first tab stop takes the focus.
  void Present(bool focusFirstTabStop);
  void End(int result);
  bool Ending() const { return m_ending; }

  void Invalidate(const QRect* area) override;
  void SetAccessibleStatus(const QRect& area, const QString& name, bool busy) override {
    m_status.Set(area, name, busy);
  }
  DrawnStatus& Status() { return m_status; }

  // Puts what was drawn into the client surface inside `area` on the screen.
  void ShowDrawing(const QRect& area);
  // Marks `area` of the drawing layer as drawn, or takes it out, as something drawn later in a
  // paint covers it.
  void AddDrawing(const QRect& area) { m_drawn |= area; }
  void ClearDrawing(const QRect& area);
  QImage& Drawing() { return m_drawing; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void reject() override;

 private:
  void ResetSystemMenu();
  void ShowSystemMenu(const QPoint& at);
  void ShowFocusContextMenu();
  // The part of `area` that is the window's own, not covered by one of its controls.
  QRegion OwnPixels(const QRegion& area) const;

  const DialogTemplate& m_template;
  std::vector<DialogControl> m_controls;
  CMenu m_systemMenu;
  HICON m_icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
  // What the program drew through GetDC; shown over the background until drawn over again.
  QImage m_drawing;
  QRegion m_drawn;  // where the drawing layer holds something
  bool m_inPaintEvent = false;
  bool m_ending = false;
  DrawnStatus m_status{*this};
};
