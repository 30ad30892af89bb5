/*
 * Converts dialog units to pixels for a font: a unit across is a quarter of the average letter
 * width, a unit down an eighth of the font's height.
 */
#include "support/dialog_pixels.h"

#include <QFontMetrics>

#include <cmath>

namespace {

struct Scale {
  double across;  // pixels per unit
  double down;
};

Scale ScaleOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounded before the division: 52 letters taking 364 pixels average 7, so 50 units across are
  // 87.5 pixels, which Pixels() makes 88.
  const double averageWidth = std::round(metrics.horizontalAdvance(letters) / double(letters.size()));
  return {averageWidth / 4, metrics.height() / 8.0};
}

int Pixels(int units, double perUnit) { return static_cast<int>(std::lround(units * perUnit)); }

}  // namespace

QRect DialogPixels(const QFont& font, int x, int y, int cx, int cy) {
  const Scale scale = ScaleOf(font);
  return QRect(Pixels(x, scale.across), Pixels(y, scale.down), Pixels(cx, scale.across), Pixels(cy, scale.down));
}

QSize DialogPixels(const QFont& font, int cx, int cy) { return DialogPixels(font, 0, 0, cx, cy).size(); }
