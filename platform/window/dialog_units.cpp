#include "dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

#include "qt_text.h"

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m_baseX = (width / 26 + 1) / 2;
  m_baseY = metrics.height();
}

QFont DialogFontFor(const DialogFont& font) {
  const bool fixed = font.pitch == FontPitch::Fixed;
  QFont result;
  result.setFamilies({FromAnsi(font.face ? font.face : ""),
                      fixed ? QStringLiteral("Noto Sans Mono CJK JP") : QStringLiteral("Noto Sans CJK JP")});
  result.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
  result.setFixedPitch(fixed);
  result.setPointSize(font.pointSize > 0 ? font.pointSize : 9);
  result.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  result.setItalic(font.italic);
  return result;
}
