#include "view_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocumentFragment>

#include "banded_scroll_bar.h"

namespace {

// The view's own vertical bar, kept hidden. Every change of its range, steps or value shows on
// the bar at the left, also those made with its signals blocked (scrolling to the caret) and the
// page step, which the view sets after the range.
class MirroredScrollBar : public QScrollBar {
 public:
  explicit MirroredScrollBar(QScrollBar* shown) : QScrollBar(Qt::Vertical), m_shown(shown) {}

 protected:
  void sliderChange(SliderChange change) override {
    QScrollBar::sliderChange(change);
    m_shown->setRange(minimum(), maximum());
    m_shown->setPageStep(pageStep());
    m_shown->setSingleStep(singleStep());
    m_shown->setValue(value());
    m_shown->setEnabled(maximum() > minimum());
  }

 private:
  QScrollBar* m_shown;
};

}  // namespace

ViewEdit::ViewEdit(QWidget* parent, bool leftScrollBar, bool wantReturn)
    : QPlainTextEdit(parent), m_wantReturn(wantReturn) {
  setTabChangesFocus(true);
  if (!leftScrollBar) {
    PaintInBands(verticalScrollBar());
    return;
  }

  m_leftBar = new QScrollBar(Qt::Vertical, this);
  PaintInBands(m_leftBar);
  auto* own = new MirroredScrollBar(m_leftBar);
  setVerticalScrollBar(own);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setViewportMargins(width, 0, 0, 0);
  // Keeps the horizontal bar clear of the corner under the left bar.
  auto* corner = new QWidget(this);
  corner->setFixedWidth(width);
  addScrollBarWidget(corner, Qt::AlignLeft);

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

// The view's own frame (not its viewport's text) in the style's frame of a text field, which shows
// whether the field has the focus; a text view's plain frame looks the same either way.
bool ViewEdit::event(QEvent* event) {
  if (event->type() != QEvent::Paint) return QPlainTextEdit::event(event);
  QPainter painter(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
  return true;
}

QMimeData* ViewEdit::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(textCursor().selection().toPlainText().replace(QChar(kLoneCrMark), QChar('\r')));
  return data;
}

void ViewEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceLeftScrollBar();
}

// A made-up resize event of the viewport: the text edit's handling of one sets the scroll ranges
// from the document and, when the old width differs, lays the document out anew. That handling
// is no API (checked on Qt 6.4.2; pinned by ToolkitReliance.MadeUpResizeEvent*).
void ViewEdit::UpdateScrollRanges(bool relayOut) {
  const QSize size = viewport()->size();
  QResizeEvent event(size, relayOut ? QSize(-1, -1) : size);
  QPlainTextEdit::resizeEvent(&event);
}

void ViewEdit::PlaceLeftScrollBar() {
  if (!m_leftBar) return;
  const QRect inside = contentsRect();
  const QScrollBar* horizontal = horizontalScrollBar();
  const int below = horizontal->isVisibleTo(this) ? horizontal->height() : 0;
  m_leftBar->setGeometry(inside.left(), inside.top(), m_leftBar->sizeHint().width(), inside.height() - below);
}
