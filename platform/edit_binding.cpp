// The edit control. The program's text is kept as given, so reading it back returns the same
// bytes; positions count a line break as two characters (CR LF).
#include <QTextBlock>
#include <QTextCursor>

#include "platform/control_bindings.h"
#include "platform/dialog_units.h"
#include "platform/qt_text.h"
#include "platform/view_edit.h"

namespace {

// The document would break its line at a lone CR; the view shows the control picture of CR
// instead, so the line stays whole and the CR still counts as one character.
const QChar kShownLoneCr(0x240D);

class EditBinding : public ControlBinding {
 public:
  EditBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, ViewEdit* edit)
      : ControlBinding(wnd, host, item.id, edit), m_edit(edit) {
    edit->setReadOnly(item.style & ES_READONLY);
    edit->setTextInteractionFlags(edit->isReadOnly()
                                      ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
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
      default: return 0;
    }
  }

  void SetText(const char* text) override {
    m_text = text;
    QString shown = ToViewText(m_text);
    shown.replace(QChar('\r'), kShownLoneCr);
    m_edit->setPlainText(shown);
  }

  std::string Text() const override {
    if (m_edit->isReadOnly()) return m_text;
    QString typed = m_edit->toPlainText();
    typed.replace(kShownLoneCr, QChar('\r'));
    return FromViewText(typed);
  }

 private:
  // A position in the program's terms (a line break counts two) to one in the document.
  int DocumentPosition(int position) const {
    const QTextDocument* document = m_edit->document();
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

  void GetSel(int* start, int* end) const {
    const QTextCursor cursor = m_edit->textCursor();
    if (start) *start = ProgramPosition(cursor.selectionStart());
    if (end) *end = ProgramPosition(cursor.selectionEnd());
  }

  ViewEdit* m_edit;
  std::string m_text;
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
