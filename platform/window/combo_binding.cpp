// The combo box: a drop-down list with an edit field. Items keep the program's bytes in their
// data; the user's choice from the list (mouse or keyboard) is CBN_SELCHANGE, a selection made
// by the program raises nothing.
#include <QComboBox>
#include <QLineEdit>

#include "control_bindings.h"
#include "dialog_units.h"
#include "item_order.h"
#include "qt_text.h"

namespace {

class ComboBinding : public ControlBinding {
 public:
  ComboBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, QComboBox* combo)
      : ControlBinding(wnd, host, item.id, combo), m_combo(combo), m_sorted(item.style & CBS_SORT) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setDuplicatesEnabled(true);  // Enter in the edit field must not pick an item
    combo->setCompleter(nullptr);
    combo->lineEdit()->setAcceptDrops(false);
    // The toolkit picks the item equal to the typed text when editing finishes (Enter, focus
    // leaving) and reports it as the user's choice; here typed text chooses nothing. This goes by
    // the combo's private connection from its edit field's editingFinished to itself, no API
    // (checked on Qt 6.4.2; pinned by ToolkitReliance/ComboEditing).
    QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Notify(CBN_SELCHANGE); });
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int index = static_cast<int>(wParam);
    switch (message) {
      case CB_ADDSTRING: return AddString(reinterpret_cast<const char*>(lParam));
      case CB_FINDSTRINGEXACT:
        return FindExact(m_combo->count(), ItemBytes(), index, QByteArray(reinterpret_cast<const char*>(lParam)));
      case CB_GETCURSEL: return m_combo->currentIndex();
      case CB_SETCURSEL: return SetCurSel(index);
      case CB_GETLBTEXT:
        return CopyItemText(Valid(index) ? Bytes(index) : QByteArray(), Valid(index),
                            reinterpret_cast<TextBuffer*>(lParam));
      case CB_RESETCONTENT:
        m_combo->clear();
        m_combo->clearEditText();
        return 0;
      case CB_GETCOUNT: return m_combo->count();
      default: return 0;
    }
  }

  void SetText(const char* text) override { m_combo->setEditText(FromPath(text)); }
  std::string Text() const override { return ToPath(m_combo->currentText()); }

 private:
  bool Valid(int index) const { return index >= 0 && index < m_combo->count(); }
  QByteArray Bytes(int index) const { return m_combo->itemData(index).toByteArray(); }
  std::function<QByteArray(int)> ItemBytes() const {
    return [this](int i) { return Bytes(i); };
  }

  int AddString(const char* text) {
    if (!text) return CB_ERR;
    const QString shown = ShownPath(text);
    const int at = m_sorted ? SortedInsertPosition(m_combo->count(), ItemBytes(), QByteArray(text)) : m_combo->count();
    // Qt selects the first item put into an empty list; this control selects nothing on insertion.
    const int selected = m_combo->currentIndex();
    const QString edit = m_combo->currentText();
    m_combo->insertItem(at, shown, QByteArray(text));
    if (selected < 0 && m_combo->currentIndex() >= 0) {
      m_combo->setCurrentIndex(-1);
      m_combo->setEditText(edit);
    }
    return at;
  }

  int SetCurSel(int index) {
    if (!Valid(index)) {
      m_combo->setCurrentIndex(-1);
      m_combo->clearEditText();
      return CB_ERR;
    }
    m_combo->setCurrentIndex(index);
    m_combo->setEditText(m_combo->itemText(index));
    return index;
  }

  QComboBox* m_combo;
  bool m_sorted;
};

}  // namespace

std::unique_ptr<ControlBinding> CreateComboBox(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                               const DialogUnits& units, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  auto binding = std::make_unique<ComboBinding>(wnd, host, item, combo);
  const QRect rect = units.Rect(item.x, item.y, item.cx, item.cy);
  const int editHeight = combo->sizeHint().height();
  combo->setGeometry(rect.x(), rect.y(), rect.width(), editHeight);
  // The template's height includes the dropped list.
  const int itemHeight = combo->fontMetrics().height() + 2;
  combo->setMaxVisibleItems(std::max(1, (rect.height() - editHeight) / itemHeight));
  return binding;
}
