// The toolkit floors for the whole-process figures: the main window's widgets in plain Qt, with
// nothing of the program's own. A combo box, a read-only plain text view that does not wrap, in
// the same font, four push buttons and a group box, placed where the main window places them,
// showing the last 100 KB of FILE (less the partial line at its start), and a 500 ms timer:
//   floor_dialog FILE            the timer does nothing;
//   floor_dialog --replace FILE  a tick that finds the file changed sets the view's whole text
//                                to the file's last 100 KB anew and puts the caret at the end;
//   floor_dialog --append FILE   a tick that finds the file grown inserts the lines added at
//                                the end, removes the lines past 100 KB from the top in one
//                                edit and scrolls to the end: the least a Qt log view can do.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <cstring>
#include <deque>

namespace {

constexpr qint64 kTailBytes = 102400;

// The main window's layout is in dialog units: quarters of the font's average character width
// and eighths of its height.
struct Units {
  explicit Units(const QFont& font) {
    const QFontMetrics metrics(font);
    x = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
        2;
    y = metrics.height();
  }
  QRect Rect(int left, int top, int width, int height) const {
    return QRect((left * x + 2) / 4, (top * y + 4) / 8, (width * x + 2) / 4, (height * y + 4) / 8);
  }
  int x, y;
};

struct Status {
  qint64 size = -1;
  timespec mtime{};
  bool operator==(const Status& other) const {
    return size == other.size && mtime.tv_sec == other.mtime.tv_sec && mtime.tv_nsec == other.mtime.tv_nsec;
  }
};

Status StatusOf(const QByteArray& path) {
  struct stat st {};
  if (stat(path.constData(), &st) != 0) return {};
  return {st.st_size, st.st_mtim};
}

// The bytes of the file from `from` to its end; past the start of the tail window, the partial
// line at the window's start is left out.
QByteArray ReadFrom(const QByteArray& path, qint64 from, bool tailWindow) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const qint64 start = tailWindow ? std::max<qint64>(0, file.size() - kTailBytes) : from;
  file.seek(start);
  QByteArray bytes = file.readAll();
  if (tailWindow && start > 0) bytes.remove(0, bytes.indexOf('\n') + 1);
  return bytes;
}

class Follower {
 public:
  Follower(QPlainTextEdit* view, QByteArray path) : m_view(view), m_path(std::move(path)) {
    m_status = StatusOf(m_path);
    QByteArray text = ReadFrom(m_path, 0, true);
    m_read = m_status.size - TakeLines(text);
    view->setPlainText(QString::fromUtf8(text));
    view->moveCursor(QTextCursor::End);
    view->ensureCursorVisible();
  }

  void Replace() {
    if (!Changed()) return;
    m_view->setPlainText(QString::fromUtf8(ReadFrom(m_path, 0, true)));
    m_view->moveCursor(QTextCursor::End);
    m_view->ensureCursorVisible();
  }

  void Append() {
    if (!Changed()) return;
    QByteArray added = ReadFrom(m_path, m_read, false);
    TakeLines(added);
    if (added.isEmpty()) return;
    m_read += added.size();
    QTextDocument* document = m_view->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(added));
    int dropped = 0;
    for (; m_shown > kTailBytes; ++dropped) {
      m_shown -= m_lines.front();
      m_lines.pop_front();
    }
    if (dropped > 0) {
      cursor.setPosition(0);
      cursor.setPosition(document->findBlockByNumber(dropped).position(), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
  }

 private:
  bool Changed() {
    const Status status = StatusOf(m_path);
    if (status == m_status) return false;
    m_status = status;
    return true;
  }

  // Counts the whole lines of text as shown and cuts off a partial last line, which is read
  // again once it is whole; gives the bytes cut.
  qsizetype TakeLines(QByteArray& text) {
    const qsizetype whole = text.lastIndexOf('\n') + 1;
    const qsizetype cut = text.size() - whole;
    text.truncate(whole);
    for (qsizetype at = 0; at < text.size();) {
      const qsizetype end = text.indexOf('\n', at) + 1;
      m_lines.push_back(static_cast<int>(end - at));
      at = end;
    }
    m_shown += text.size();
    return cut;
  }

  QPlainTextEdit* m_view;
  QByteArray m_path;
  Status m_status;
  qint64 m_read = 0;        // bytes of the file taken in, up to the end of its last whole line
  std::deque<int> m_lines;  // bytes of each line shown
  qint64 m_shown = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool replace = argc == 3 && std::strcmp(argv[1], "--replace") == 0;
  const bool append = argc == 3 && std::strcmp(argv[1], "--append") == 0;
  if (argc != 2 && !replace && !append) return 2;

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
  for (const auto& button : buttons)
    (new QPushButton(QString::fromUtf8(button.text), &dialog))->setGeometry(button.place);

  Follower follower(view, QByteArray(argv[argc - 1]));
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (replace) follower.Replace();
    if (append) follower.Append();
  });
  timer.start(500);
  dialog.show();
  return QApplication::exec();
}
