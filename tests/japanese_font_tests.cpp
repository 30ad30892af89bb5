// The windows in a Japanese font from whichever font package is installed. CTest runs these once
// for each package (Noto CJK; IPA Gothic, a provider of fonts-japanese-gothic), each time under a
// fontconfig configuration of its own (FONTCONFIG_FILE) that offers that package's fonts and a
// Latin font beside them, so that a window that took no Japanese font takes the Latin one.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRawFont>

#include "file_list_dlg.h"
#include "support/program_test.h"

namespace {

class JapaneseFont : public ProgramTest {};

// The texts that the window's controls show.
QString ControlTexts(const QWidget* window) {
  QString texts;
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) texts += button->text();
  for (const QLabel* label : window->findChildren<QLabel*>()) texts += label->text();
  for (const QGroupBox* group : window->findChildren<QGroupBox*>()) texts += group->title();
  return texts;
}

// The font the window's controls take first has Japanese, the template's pitch and a glyph of its
// own for every character they show.
void ExpectJapaneseFont(const QWidget* window, bool fixedPitch) {
  const QRawFont font = QRawFont::fromFont(window->font());
  const QString family = font.familyName();
  SCOPED_TRACE(family.toStdString());
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese));
  const QFontMetrics metrics(window->font());
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M')), fixedPitch);
  const QString texts = ControlTexts(window);
  EXPECT_GT(texts.size(), 10);
  for (const QChar character : texts) {
    if (character.isSpace() || character == QLatin1Char('&')) continue;
    EXPECT_TRUE(font.supportsCharacter(character)) << QString(character).toStdString();
  }
}

TEST_F(JapaneseFont, MainWindowInAFixedPitchJapaneseFont) {
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    ExpectJapaneseFont(AfxWidgetOf(&dialog), true);
    dialog.EndDialog(IDOK);
  });
}

TEST_F(JapaneseFont, EditorInAProportionalJapaneseFont) {
  CFileListDlg editor;
  RunModal(editor, [&] {
    ExpectJapaneseFont(AfxWidgetOf(&editor), false);
    editor.EndDialog(IDCANCEL);
  });
}

}  // namespace
