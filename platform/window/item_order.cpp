#include "platform/item_order.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

bool IsText(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString decoded = decoder.decode(bytes);  // decodes on conversion
  return !decoder.hasError();
}

int CompareBytesFoldingAscii(const QByteArray& a, const QByteArray& b) {
  const auto fold = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
  };
  const qsizetype length = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < length; ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int CompareIgnoringCase(const QByteArray& a, const QByteArray& b) {
  if (IsText(a) && IsText(b))
    return QString::compare(QString::fromLocal8Bit(a), QString::fromLocal8Bit(b), Qt::CaseInsensitive);
  return CompareBytesFoldingAscii(a, b);
}

int SortedInsertPosition(int count, const std::function<QByteArray(int)>& itemAt, const QByteArray& text) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (CompareIgnoringCase(itemAt(middle), text) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int FindExactIgnoringCase(int count, const std::function<QByteArray(int)>& itemAt, int startAfter,
                          const QByteArray& text) {
  if (count <= 0) return -1;
  const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    const int index = (first + n) % count;
    if (CompareIgnoringCase(itemAt(index), text) == 0) return index;
  }
  return -1;
}

int CopyItemText(const QByteArray& bytes, bool exists, TextBuffer* buffer) {
  if (!buffer || !buffer->data || buffer->size == 0) return -1;
  buffer->data[0] = '\0';
  const auto length = static_cast<std::size_t>(bytes.size());
  if (!exists || length >= buffer->size) return -1;
  std::memcpy(buffer->data, bytes.constData(), length + 1);
  return static_cast<int>(length);
}
