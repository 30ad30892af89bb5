// Dialog units to pixels, worked out in the test from the font's metrics, so that a fault in the
// framework's own conversion shows as a control out of place.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// A unit across is a quarter of the average width of the letters A-Z and a-z (in whole pixels),
// a unit down an eighth of the font's height; each result is rounded to the nearest pixel.
QRect DialogPixels(const QFont& font, int x, int y, int cx, int cy);
QSize DialogPixels(const QFont& font, int cx, int cy);
