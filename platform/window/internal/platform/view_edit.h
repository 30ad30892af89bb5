// The multi-line edit control's widget: a plain text view that can carry its vertical scroll bar
// on the left, takes Enter itself when asked to, and passes Tab on to the next control.
#pragma once

#include <QPlainTextEdit>

#include <vector>

#include "platform/view_frame.h"
#include "platform/view_scroll_bar.h"

class ViewEdit : public QPlainTextEdit {
 public:
  // The document would break its line at a lone CR; the view shows the return symbol (⏎) in its
  // place, so the line stays whole. The CJK fonts the program takes have it, not the control
  // picture of CR (␍), which showed as a box.
  static constexpr char16_t kLoneCrMark = 0x23CE;

  ViewEdit(QWidget* parent, bool leftScrollBar, bool wantReturn);

  // Works the scroll ranges out anew from the document, as a resize does; with relayOut, as a
  // change of width does, which also drops every line's layout and forgets the widest line.
  void UpdateScrollRanges(bool relayOut);

  // The text, caret and scroll position change now in several steps; the screen shows where
  // they end once the event loop comes round. A scroll bar repaints then only if it changed,
  // and a read-only view copies the rows of text it still shows from its picture of them,
  // wherever they moved, drawing only the rest.
  void BeginUpdate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Copies the text as it was given: a lone CR, shown as a mark inside its line, copies as a CR.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void PlaceLeftScrollBar();
  void FinishUpdate();
  // The rows the viewport shows now; none when they cannot be copied from a picture.
  ViewRows Rows() const;
  // The background and the text as the toolkit paints them.
  void PaintDirectly(QPaintEvent* event);
  QBrush Background() const;
  // The pixel format of what a paint of the viewport draws into.
  void RememberScreenFormat(QPainter& painter);

  ViewScrollBar* m_leftBar = nullptr;  // mirrors the view's own vertical bar, which stays hidden
  std::vector<ViewScrollBar*> m_shownBars;
  bool m_wantReturn;
  bool m_updating = false;
  bool m_drawingPicture = false;
  ViewFrame m_frame;
  QImage::Format m_screenFormat = QImage::Format_ARGB32_Premultiplied;
};
