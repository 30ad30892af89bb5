// The edit control. The program's text is kept as given, so reading it back returns the same
// bytes; positions count a line break as two characters (CR LF).
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <string_view>

#include "control_bindings.h"
#include "dialog_units.h"
#include "line_change.h"
#include "qt_text.h"
#include "screen_reader.h"
#include "view_edit.h"

namespace {

// The document would break its line at a lone CR; the view shows a return symbol instead, so
// the line stays whole and the CR still counts as one character.
const QChar kShownLoneCr(ViewEdit::kLoneCrMark);

class EditBinding : public ControlBinding {
 public:
  EditBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, ViewEdit* edit)
      : ControlBinding(wnd, host, item.id, edit), m_edit(edit) {
    edit->setReadOnly(item.style & ES_READONLY);
    edit->setTextInteractionFlags(edit->isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                     : Qt::TextEditorInteraction);
    edit->setLineWrapMode((item.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy((item.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!(item.exStyle & WS_EX_LEFTSCROLLBAR))
      edit->setVerticalScrollBarPolicy((item.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setFrameShape((item.style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    edit->setUndoRedoEnabled(false);
    edit->setAcceptDrops(false);
    edit->viewport()->setAcceptDrops(false);
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case EM_SETSEL: SetSel(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
      case EM_GETSEL: GetSel(reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam)); return 0;
      case EM_SCROLLCARET: m_edit->ensureCursorVisible(); return 0;
      case EM_GETLINECOUNT: return m_edit->document()->blockCount();
      case EM_LINEINDEX: return LineIndex(static_cast<int>(wParam));
      case WM_VSCROLL:
        if (LOWORD(wParam) == SB_BOTTOM) m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
        return 0;
      default: return 0;
    }
  }

  // The whole text is replaced. A read-only view that keeps most of its lines (the end of a
  // growing file: lines drop at the top, new ones come at the bottom) changes only the lines
  // that differ, and is then left as a replacement leaves it.
  void SetText(const char* text) override {
    const std::string_view next(text);
    if (m_edit->isReadOnly() && m_linesAreBlocks) {
      const LineChange change = FindLineChange(m_text, next);
      if (change.Kept(m_text.size()) > 0) return ChangeLines(next, change);
    }
    m_text = next;
    if (ScreenReaderActive()) {
      // Written over the old text in one edit, the caret goes to the new text's end, not to its
      // start as with setPlainText: a screen reader would read the first line before the newest.
      QTextCursor all(m_edit->document());
      all.select(QTextCursor::Document);
      all.insertText(Shown(m_text));
    } else {
      m_edit->setPlainText(Shown(m_text));
    }
    m_lineBreaks = LineBreaks(m_text);
    m_linesAreBlocks = m_edit->document()->blockCount() == static_cast<int>(m_lineBreaks) + 1;
  }

  std::string Text() const override {
    if (m_edit->isReadOnly()) return m_text;
    QString typed = m_edit->toPlainText();
    typed.replace(kShownLoneCr, QChar('\r'));
    return FromViewText(typed);
  }

 private:
  static QString Shown(std::string_view text) {
    QString shown = ToViewText(text);
    shown.replace(QChar('\r'), kShownLoneCr);
    return shown;
  }

  static std::size_t LineBreaks(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  // Where a line of m_text starts in the document, or its end; each line is one block. The
  // lines are counted from the nearer end of the text.
  int DocumentPositionOfLine(std::size_t byte) const {
    const QTextDocument* document = m_edit->document();
    if (byte >= m_text.size()) return document->characterCount() - 1;
    const std::string_view text(m_text);
    const std::size_t line =
        byte <= text.size() / 2 ? LineBreaks(text.substr(0, byte)) : m_lineBreaks - LineBreaks(text.substr(byte));
    return document->findBlockByNumber(static_cast<int>(line)).position();
  }

  void ChangeLines(std::string_view next, const LineChange& change) {
    QTextDocument* document = m_edit->document();
    const std::string_view before(m_text);
    const int front = DocumentPositionOfLine(change.droppedFront);
    const int from = DocumentPositionOfLine(change.oldFrom);
    const int to = DocumentPositionOfLine(change.oldTo);
    const std::string_view inserted = next.substr(change.newFrom, change.newTo - change.newFrom);
    m_lineBreaks += LineBreaks(inserted);
    m_lineBreaks -= LineBreaks(before.substr(0, change.droppedFront)) +
                    LineBreaks(before.substr(change.oldFrom, change.oldTo - change.oldFrom));

    // Two edits, the later one first so that the earlier position still holds. Each is an edit
    // of its own: the document's layout keeps the layouts of the lines between them only then.
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    if (inserted.empty())
      cursor.removeSelectedText();
    else
      cursor.insertText(Shown(inserted));
    if (front > 0) {
      cursor.setPosition(0);
      cursor.setPosition(front, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    m_text = next;
    m_linesAreBlocks = document->blockCount() == static_cast<int>(m_lineBreaks) + 1;
    LeaveAsReplaced();
  }

  // A new document is shown from its start with the caret there, its scroll ranges worked out
  // from the layouts of its last lines, as a view is shown at its end. If a kept line's layout
  // could make the ranges differ (a line wider than the view, or one shown on several lines),
  // every layout is dropped before the ranges are worked out anew. While assistive technology
  // follows the view the caret stays where the change left it: a screen reader would hear it
  // jump to the start and back at every change.
  void LeaveAsReplaced() {
    QTextDocument* document = m_edit->document();
    if (!ScreenReaderActive()) m_edit->setTextCursor(QTextCursor(document));
    m_edit->verticalScrollBar()->setValue(0);
    m_edit->horizontalScrollBar()->setValue(0);
    const bool staleLayouts = document->documentLayout()->documentSize().width() > m_edit->viewport()->width() ||
                              document->lineCount() != document->blockCount();
    m_edit->UpdateScrollRanges(staleLayouts);
  }

  // A position in the program's terms (a line break counts two) to one in the document.
  int DocumentPosition(int position) const {
    const QTextDocument* document = m_edit->document();
    // Past the end, as the caret is put after every snapshot, without walking the lines.
    if (position >= document->characterCount() - 1 + document->blockCount() - 1) return document->characterCount() - 1;
    int remaining = position;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const int length = block.length() - 1;
      if (remaining <= length) return block.position() + remaining;
      remaining -= length + 2;
      if (remaining < 0) return block.position() + length;  // inside the CR LF
    }
    return document->characterCount() - 1;
  }

  int ProgramPosition(int documentPosition) const {
    const QTextBlock block = m_edit->document()->findBlock(documentPosition);
    return documentPosition + block.blockNumber();  // one extra character for each earlier break
  }

  void SetSel(int start, int end) {
    QTextCursor cursor = m_edit->textCursor();
    if (start < 0) {
      cursor.clearSelection();
    } else {
      const int last = m_edit->document()->characterCount() - 1;
      const int anchor = std::min(DocumentPosition(start), last);
      const int caret = end < 0 ? last : std::min(DocumentPosition(end), last);
      cursor.setPosition(anchor);
      cursor.setPosition(caret, QTextCursor::KeepAnchor);
    }
    m_edit->setTextCursor(cursor);
  }

  // EM_LINEINDEX: where line `line` starts in the program's terms; -1 for the caret's line.
  int LineIndex(int line) const {
    const QTextDocument* document = m_edit->document();
    const QTextBlock block = line < 0 ? m_edit->textCursor().block() : document->findBlockByNumber(line);
    return block.isValid() ? ProgramPosition(block.position()) : -1;
  }

  void GetSel(int* start, int* end) const {
    const QTextCursor cursor = m_edit->textCursor();
    if (start) *start = ProgramPosition(cursor.selectionStart());
    if (end) *end = ProgramPosition(cursor.selectionEnd());
  }

  ViewEdit* m_edit;
  std::string m_text;
  std::size_t m_lineBreaks = 0;  // LFs in m_text
  bool m_linesAreBlocks = true;  // each line of m_text is one block of the document
};

}  // namespace

std::unique_ptr<ControlBinding> CreateEdit(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                           const DialogUnits& units, QWidget* parent) {
  auto* edit = new ViewEdit(parent, item.exStyle & WS_EX_LEFTSCROLLBAR, item.style & ES_WANTRETURN);
  auto binding = std::make_unique<EditBinding>(wnd, host, item, edit);
  edit->setGeometry(units.Rect(item.x, item.y, item.cx, item.cy));
  if (item.text) binding->SetText(item.text);
  return binding;
}
