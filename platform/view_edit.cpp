/*
 * A plain text view that can show its vertical scroll bar on the left and keep Enter for itself.
 * The built-in bar, though hidden, still does the scrolling, while a second bar copies its range
 * and value and passes the user's moves back.
 */
#include "platform/view_edit.h"

#include <QKeyEvent>
#include <QStyle>

ViewEdit::ViewEdit(QWidget* parent, bool leftScrollBar, bool wantReturn)
    : QPlainTextEdit(parent), m_wantReturn(wantReturn) {
  setTabChangesFocus(true);
  if (!leftScrollBar) return;

  QScrollBar* own = verticalScrollBar();
  m_leftBar = new QScrollBar(Qt::Vertical, this);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setViewportMargins(width, 0, 0, 0);
  // Keeps the horizontal bar clear of the corner under the left bar.
  auto* corner = new QWidget(this);
  corner->setFixedWidth(width);
  addScrollBarWidget(corner, Qt::AlignLeft);

  connect(own, &QScrollBar::rangeChanged, m_leftBar, [this, own](int min, int max) {
    m_leftBar->setRange(min, max);
    m_leftBar->setPageStep(own->pageStep());
    m_leftBar->setSingleStep(own->singleStep());
    m_leftBar->setEnabled(max > min);
  });
  connect(own, &QScrollBar::valueChanged, m_leftBar, &QScrollBar::setValue);
  // The two links do not loop, since setValue emits nothing when the value is unchanged.
  connect(m_leftBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  m_leftBar->setEnabled(false);
}

void ViewEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && m_wantReturn && isReadOnly()) {
    event->accept();  // the view keeps Enter; being read-only, nothing changes
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Qt sends this for the viewport, so it also comes when the horizontal bar appears or goes and the
// left bar's height must change.
void ViewEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceLeftScrollBar();
}

void ViewEdit::PlaceLeftScrollBar() {
  if (!m_leftBar) return;
  const QRect inside = contentsRect();
  const QScrollBar* horizontal = horizontalScrollBar();
  // isVisibleTo gives the right answer even before the view itself is shown, when isVisible would
  // be false.
  const int below = horizontal->isVisibleTo(this) ? horizontal->height() : 0;
  m_leftBar->setGeometry(inside.left(), inside.top(), m_leftBar->sizeHint().width(), inside.height() - below);
}
