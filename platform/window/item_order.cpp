#include "platform/item_order.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <ranges>

namespace {

bool IsText(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString decoded = decoder.decode(bytes);  // decodes on conversion
  return !decoder.hasError();
}

unsigned char FoldedByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool BothText(const QByteArray& a, const QByteArray& b) { return IsText(a) && IsText(b); }

// Items compare ignoring letter case: as text when both are valid in the locale's encoding, else
// byte by byte with only ASCII letters folded, so that names whose bytes are not text never
// compare equal to a different name.
bool LessIgnoringCase(const QByteArray& a, const QByteArray& b) {
  if (BothText(a, b))
    return QString::compare(QString::fromLocal8Bit(a), QString::fromLocal8Bit(b), Qt::CaseInsensitive) < 0;
  return std::ranges::lexicographical_compare(a, b, {}, FoldedByte, FoldedByte);
}

bool EqualIgnoringCase(const QByteArray& a, const QByteArray& b) {
  if (BothText(a, b))
    return QString::compare(QString::fromLocal8Bit(a), QString::fromLocal8Bit(b), Qt::CaseInsensitive) == 0;
  return std::ranges::equal(a, b, {}, FoldedByte, FoldedByte);
}

}  // namespace

int SortedInsertPosition(int count, const std::function<QByteArray(int)>& itemAt, const QByteArray& text) {
  const auto indices = std::views::iota(0, count);
  return static_cast<int>(std::ranges::upper_bound(indices, text, LessIgnoringCase, itemAt) - indices.begin());
}

int FindExactIgnoringCase(int count, const std::function<QByteArray(int)>& itemAt, int startAfter,
                          const QByteArray& text) {
  const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  const auto matches = [&](const QByteArray& item) { return EqualIgnoringCase(item, text); };
  // From just after startAfter to the end, then from the top.
  for (const auto indices : {std::views::iota(first, count), std::views::iota(0, first)}) {
    if (const auto found = std::ranges::find_if(indices, matches, itemAt); found != indices.end()) return *found;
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
