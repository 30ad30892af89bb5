#include "dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

#include "qt_text.h"

namespace {

// Whether the font's Latin letters share one width, as in a fixed-pitch Japanese font (whose
// full-width characters take two).
bool HasFixedPitch(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
}

// An installed family with Japanese, of the pitch asked for where one has it: the fonts of a
// package other than the one the families below name, such as IPA Gothic (fonts-ipafont-gothic,
// one of Debian's fonts-japanese-gothic). "" when no installed font has Japanese.
QString InstalledJapaneseFamily(bool fixedPitch) {
  QString otherPitch;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (HasFixedPitch(QFont(family)) == fixedPitch) return family;
    if (otherPitch.isEmpty()) otherPitch = family;
  }
  return otherPitch;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m_baseX = (width / 26 + 1) / 2;
  m_baseY = metrics.height();
}

QFont DialogFontFor(const DialogFont& font) {
  const bool fixed = font.pitch == FontPitch::Fixed;
  QStringList families = {FromAnsi(font.face ? font.face : ""),
                          fixed ? QStringLiteral("Noto Sans Mono CJK JP") : QStringLiteral("Noto Sans CJK JP")};
  if (std::none_of(families.begin(), families.end(),
                   [](const QString& family) { return QFontDatabase::hasFamily(family); })) {
    static const QString installedFixed = InstalledJapaneseFamily(true);
    static const QString installedVariable = InstalledJapaneseFamily(false);
    const QString& installed = fixed ? installedFixed : installedVariable;
    if (!installed.isEmpty()) families << installed;
  }
  QFont result;
  result.setFamilies(families);
  result.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
  result.setFixedPitch(fixed);
  result.setPointSize(font.pointSize > 0 ? font.pointSize : 9);
  result.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  result.setItalic(font.italic);
  return result;
}
