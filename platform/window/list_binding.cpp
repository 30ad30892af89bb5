// The list box: single selection, items keeping the program's bytes in their data.
#include <QListWidget>

#include "control_bindings.h"
#include "dialog_units.h"
#include "item_order.h"
#include "qt_text.h"

namespace {

// Answers the LB_ messages from a QListWidget. An item has two texts: the one shown, made for
// display, and the program's own bytes under Qt::UserRole. Sorting, searching and LB_GETTEXT go by
// the bytes, so the order is worked out here and not left to the widget, which would sort by the
// shown text.
class ListBinding : public ControlBinding {
 public:
  ListBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, QListWidget* list)
      : ControlBinding(wnd, host, item.id, list), m_list(list), m_sorted(item.style & LBS_SORT) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((item.style & LBS_DISABLENOSCROLL) && (item.style & WS_VSCROLL)
                                         ? Qt::ScrollBarAlwaysOn
                                         : Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape((item.style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Not an index for every message: LB_FINDSTRINGEXACT takes it as the item to start after, so
    // -1 searches from the top.
    const int index = static_cast<int>(wParam);
    switch (message) {
      case LB_ADDSTRING: return AddString(reinterpret_cast<const char*>(lParam));
      case LB_FINDSTRINGEXACT:
        // A null text makes an empty QByteArray, which matches only an empty item.
        return FindExact(m_list->count(), ItemBytes(), index, QByteArray(reinterpret_cast<const char*>(lParam)));
      case LB_GETCURSEL: return SelectedRow();
      case LB_SETCURSEL: return SetCurSel(index);
      case LB_GETTEXT:
        return CopyItemText(Valid(index) ? Bytes(index) : QByteArray(), Valid(index),
                            reinterpret_cast<TextBuffer*>(lParam));
      case LB_DELETESTRING: return DeleteString(index);
      case LB_GETCOUNT: return m_list->count();
      default: return 0;
    }
  }

 private:
  bool Valid(int index) const { return index >= 0 && index < m_list->count(); }
  // The index must be valid: item() gives null outside the list.
  QByteArray Bytes(int index) const { return m_list->item(index)->data(Qt::UserRole).toByteArray(); }
  std::function<QByteArray(int)> ItemBytes() const {
    return [this](int i) { return Bytes(i); };
  }

  // Asks for the selection and not the current row, since clearSelection() leaves the current row
  // standing.
  int SelectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? static_cast<int>(LB_ERR) : m_list->row(selected.first());
  }

  int AddString(const char* text) {
    if (!text) return LB_ERR;
    const QString shown = ShownPath(text);
    // In a sorted list holding a.txt and C.txt, b.txt goes in at 1, because C.txt is compared as
    // c.txt.
    const int at = m_sorted ? SortedInsertPosition(m_list->count(), ItemBytes(), QByteArray(text)) : m_list->count();
    auto* item = new QListWidgetItem(shown);
    // Set before the insertion, so that no item in the list lacks its bytes.
    item->setData(Qt::UserRole, QByteArray(text));
    m_list->insertItem(at, item);
    return at;
  }

  int SetCurSel(int index) {
    if (!Valid(index)) {
      // An index outside the list, such as -1, is how the program removes the selection; the
      // answer is LB_ERR then too.
      m_list->clearSelection();
      return LB_ERR;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
  }

  int DeleteString(int index) {
    if (!Valid(index)) return LB_ERR;
    // Asked before the item goes, as the widget may then make a neighbour current and select it.
    const bool wasSelected = SelectedRow() == index;
    // takeItem() hands the item over to the caller, who must delete it.
    delete m_list->takeItem(index);
    if (wasSelected) m_list->clearSelection();  // no item inherits the selection
    return m_list->count();
  }

  QListWidget* m_list;
  bool m_sorted;
};

}  // namespace

std::unique_ptr<ControlBinding> CreateListBox(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                              const DialogUnits& units, QWidget* parent) {
  auto* list = new QListWidget(parent);
  auto binding = std::make_unique<ListBinding>(wnd, host, item, list);
  list->setGeometry(units.Rect(item.x, item.y, item.cx, item.cy));
  return binding;
}
