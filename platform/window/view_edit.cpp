#include "platform/view_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QWindow>

#include <algorithm>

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

bool Whole(qreal value) { return value == static_cast<int>(value); }

}  // namespace

ViewEdit::ViewEdit(QWidget* parent, bool leftScrollBar, bool wantReturn)
    : QPlainTextEdit(parent), m_wantReturn(wantReturn) {
  setTabChangesFocus(true);
  // The background is filled by paintEvent, only where the picture does not cover it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  auto* horizontal = new ViewScrollBar(Qt::Horizontal);
  setHorizontalScrollBar(horizontal);
  m_shownBars.push_back(horizontal);
  if (!leftScrollBar) {
    auto* vertical = new ViewScrollBar(Qt::Vertical);
    setVerticalScrollBar(vertical);
    m_shownBars.push_back(vertical);
    return;
  }

  m_leftBar = new ViewScrollBar(Qt::Vertical, this);
  m_shownBars.push_back(m_leftBar);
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

void ViewEdit::BeginUpdate() {
  if (m_updating) return;
  m_updating = true;
  for (ViewScrollBar* bar : m_shownBars) bar->HoldRepaints();
  // Posted events come before the paint the update asks for, also when a repaint was asked
  // before: the toolkit posts a repaint as an event of low priority, which is no API (checked on
  // Qt 6.4.2; pinned by ToolkitReliance/RepaintOrder).
  QMetaObject::invokeMethod(
      this, [this] { FinishUpdate(); }, Qt::QueuedConnection);
}

// Brings the picture up to date for the paint that follows, when there is one.
void ViewEdit::FinishUpdate() {
  m_updating = false;
  for (ViewScrollBar* bar : m_shownBars) bar->ReleaseRepaints();
  const QWindow* shownIn = window()->windowHandle();
  if (!isReadOnly() || !isVisible() || !shownIn || !shownIn->isExposed()) return;
  const ViewRows now = Rows();
  if (now.rows.empty()) return;  // nothing the picture could hold
  const QRegion missing = m_frame.Follow(now, m_screenFormat);
  std::vector<ViewFrame::Piece> pieces;
  for (const QRect& rect : missing)
    for (const ViewFrame::Piece& piece : m_frame.Pieces(rect)) pieces.push_back(piece);
  {
    // A plain fill of the picture is far cheaper than one through the clip a render sets up.
    QPainter painter(&m_frame.Picture());
    for (const ViewFrame::Piece& piece : pieces) painter.fillRect(QRect(piece.at, piece.part.size()), Background());
  }
  m_drawingPicture = true;
  for (const ViewFrame::Piece& piece : pieces)
    viewport()->render(&m_frame.Picture(), piece.at, QRegion(piece.part), {});
  m_drawingPicture = false;
  m_frame.Completed(now);
}

void ViewEdit::paintEvent(QPaintEvent* event) {
  if (m_drawingPicture) return QPlainTextEdit::paintEvent(event);
  if (!isReadOnly()) return PaintDirectly(event);
  const QRegion copied = event->region() & m_frame.Current(Rows());
  if (copied.isEmpty()) return PaintDirectly(event);
  {
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    RememberScreenFormat(painter);
    for (const QRect& rect : copied)
      for (const ViewFrame::Piece& piece : m_frame.Pieces(rect))
        painter.drawImage(piece.part.topLeft(), m_frame.Picture(), QRect(piece.at, piece.part.size()));
  }
  // Each part on its own: painting their bounding rectangle would draw over the copied rows.
  for (const QRect& rect : event->region() - copied) {
    QPaintEvent part(rect);
    PaintDirectly(&part);
  }
}

void ViewEdit::PaintDirectly(QPaintEvent* event) {
  {
    QPainter painter(viewport());
    RememberScreenFormat(painter);
    for (const QRect& rect : event->region()) painter.fillRect(rect, Background());
  }
  QPlainTextEdit::paintEvent(event);
}

// A paint on the screen draws into the backing store's image; its device type is the toolkit's
// internal enumeration (checked on Qt 6.4.2; pinned by ToolkitReliance.AShownWidgetsPaint*).
void ViewEdit::RememberScreenFormat(QPainter& painter) {
  const QPaintDevice* screen = painter.paintEngine()->paintDevice();
  if (screen && screen->devType() == QInternal::Image) m_screenFormat = static_cast<const QImage*>(screen)->format();
}

QBrush ViewEdit::Background() const { return viewport()->palette().brush(viewport()->backgroundRole()); }

ViewRows ViewEdit::Rows() const {
  ViewRows now;
  const QSize size = viewport()->size();
  now.look = {size,
              horizontalScrollBar()->value(),
              static_cast<int>(document()->documentLayout()->documentSize().width()),
              palette().cacheKey(),
              font().key(),
              hasFocus(),
              isActiveWindow()};
  if (viewport()->devicePixelRatio() != 1 || !extraSelections().isEmpty() || overwriteMode()) return now;
  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  const bool caretShown = textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable);
  QPointF offset = contentOffset();
  int covered = 0;  // the viewport is covered down to here
  const auto addGap = [&](int bottom) {
    if (bottom > covered) now.rows.push_back({QRect(0, covered, size.width(), bottom - covered), {}});
    covered = std::max(covered, bottom);
  };
  for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() < size.height(); block = block.next()) {
    if (!block.isVisible()) continue;
    const QRectF bounds = blockBoundingRect(block).translated(offset);
    offset.ry() += bounds.height();
    if (!Whole(bounds.top()) || !Whole(bounds.height())) return {now.look, {}};
    addGap(static_cast<int>(bounds.top()));
    RowLook look{block.text(), block.lineCount()};
    const int start = block.position();
    const int length = block.length();
    for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
      const int from = selection.cursor.selectionStart() - start;
      const int to = selection.cursor.selectionEnd() - start;
      if (from < length && to > 0 && to > from) {
        look.selectionStart = std::max(from, 0);
        look.selectionEnd = std::min(to, length);
      }
    }
    if (caretShown && context.cursorPosition >= start && context.cursorPosition < start + length)
      look.caret = context.cursorPosition - start;
    const QRect rect(0, static_cast<int>(bounds.top()), size.width(), static_cast<int>(bounds.height()));
    now.rows.push_back({rect, look});
    covered = std::max(covered, rect.bottom() + 1);
  }
  addGap(size.height());
  return now;
}

void ViewEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && m_wantReturn && isReadOnly()) {
    event->accept();  // the view keeps Enter; being read-only, nothing changes
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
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
