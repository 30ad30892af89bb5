/*
 * Finds where text belongs or already stands among items read by index, ignoring case, and copies
 * an item's bytes into a caller's buffer.
 */
#include "platform/item_order.h"

#include <cstring>

int SortedInsertPosition(int count, const std::function<QString(int)>& itemAt, const QString& text) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    // Equal text also moves low up, so a new item goes after its equals; the items must already be
    // in this order.
    if (QString::compare(itemAt(middle), text, Qt::CaseInsensitive) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int FindExactIgnoringCase(int count, const std::function<QString(int)>& itemAt, int startAfter, const QString& text) {
  if (count <= 0) return -1;
  // With count 3 and startAfter 1 the search visits 2, 0, 1, so the starting item comes last.
  const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    const int index = (first + n) % count;
    if (QString::compare(itemAt(index), text, Qt::CaseInsensitive) == 0) return index;
  }
  return -1;
}

int CopyItemText(const QByteArray& bytes, bool exists, TextBuffer* buffer) {
  if (!buffer || !buffer->data || buffer->size == 0) return -1;
  buffer->data[0] = '\0';
  const auto length = static_cast<std::size_t>(bytes.size());
  // The NUL needs a byte too: a buffer of 4 takes at most 3.
  if (!exists || length >= buffer->size) return -1;
  std::memcpy(buffer->data, bytes.constData(), length + 1);
  return static_cast<int>(length);
}
