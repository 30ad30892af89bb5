// Dialog units to pixels, from the dialog font's average character width and its height.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/resources.h"

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const { return (units * m_baseX + 2) / 4; }
  int Y(int units) const { return (units * m_baseY + 4) / 8; }
  QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

 private:
  int m_baseX;
  int m_baseY;
};

// The template's font, or a stand-in of the same pitch with Japanese: Noto CJK, else an installed
// font that has Japanese.
QFont DialogFontFor(const DialogFont& font);
