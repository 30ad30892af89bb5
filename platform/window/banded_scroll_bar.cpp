#include "banded_scroll_bar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

// Qt 6.4's raster engine splits a fill of 96 spans or more (a span a row, for a rectangle or a
// line) that it cannot copy straight (a gradient, a translucent line) into pieces for the global
// thread pool, and waits for them. A scroll bar as tall as the text view paints a dozen such
// fills whenever its range changes, and waking the pool for them held the text's pixels back by
// about 2 ms after every read. Painted band by band into an image of its own, no fill is that
// tall. An image, not a clip, bounds each band: the style sets clips of its own.
constexpr int kBandRows = 64;

class BandedStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ScrollBar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect whole = option->rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = whole.top(); top <= whole.bottom(); top += kBandRows) {
      const QRect band(whole.left(), top, whole.width(), std::min(kBandRows, whole.bottom() + 1 - top));
      QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      QPainter bandPainter(&image);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.setPen(painter->pen());
      bandPainter.setBrush(painter->brush());
      bandPainter.translate(-band.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
      bandPainter.end();
      painter->drawImage(band.topLeft(), image);
    }
  }
};

}  // namespace

void PaintInBands(QScrollBar* bar) {
  auto* style = new BandedStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(bar);
  bar->setStyle(style);
}
