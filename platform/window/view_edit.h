// The multi-line edit control's widget: a plain text view that can carry its vertical scroll bar
// on the left, takes Enter itself when asked to, and passes Tab on to the next control.
#pragma once

#include <QPlainTextEdit>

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

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Copies the text as it was given: a lone CR, shown as a mark inside its line, copies as a CR.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void PlaceLeftScrollBar();

  QScrollBar* m_leftBar = nullptr;  // mirrors the view's own vertical bar, which stays hidden
  bool m_wantReturn;
};
