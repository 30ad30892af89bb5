// The toolkit floor for the whole-process figures: the main window's widgets in plain Qt, with
// nothing of the program's own. A combo box, a read-only plain text view that does not wrap, in
// the same font, four push buttons and a group box, placed where the main window places them,
// showing the last 100 KB of FILE, and a 500 ms timer that does nothing.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The main window's layout is in dialog units: quarters of the font's average character width
// and eighths of its height.
struct Units {
  explicit Units(const QFont& font) {
    const QFontMetrics metrics(font);
    x = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    y = metrics.height();
  }
  QRect Rect(int left, int top, int width, int height) const {
    return QRect((left * x + 2) / 4, (top * y + 4) / 8, (width * x + 2) / 4, (height * y + 4) / 8);
  }
  int x, y;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;

  QDialog dialog;
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(9);
  dialog.setFont(font);
  dialog.setWindowTitle(QStringLiteral("Lorvane  by ぬれほ"));
  const Units units(font);
  const QRect window = units.Rect(0, 0, 555, 211);
  dialog.setFixedSize(window.size());

  auto* combo = new QComboBox(&dialog);
  combo->setEditable(true);
  combo->setGeometry(units.Rect(27, 7, 358, 14));
  auto* view = new QPlainTextEdit(&dialog);
  view->setGeometry(units.Rect(4, 27, 548, 181));
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setUndoRedoEnabled(false);
  auto* group = new QGroupBox(QStringLiteral("マーク行追加"), &dialog);
  group->setGeometry(units.Rect(435, 0, 65, 27));
  const struct {
    const char* text;
    QRect place;
  } buttons[] = {
      {"おわり", units.Rect(510, 7, 42, 14)},
      {"もっと", units.Rect(388, 7, 41, 14)},
      {"改行", units.Rect(442, 10, 26, 14)},
      {"時刻", units.Rect(468, 10, 26, 14)},
  };
  for (const auto& button : buttons) (new QPushButton(QString::fromUtf8(button.text), &dialog))->setGeometry(button.place);

  QFile file(QFile::decodeName(argv[1]));
  if (file.open(QIODevice::ReadOnly)) {
    if (file.size() > 102400) file.seek(file.size() - 102400);
    view->setPlainText(QString::fromLocal8Bit(file.readAll()));
  }
  view->moveCursor(QTextCursor::End);
  view->ensureCursorVisible();

  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(500);
  dialog.show();
  return app.exec();
}
