#include "item_order.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <ranges>

namespace {

bool IsCp932Lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The item with the ASCII letters that start a character in lower case. Bytes inside a
// character are left alone: a CP932 trail byte may be an ASCII letter's (エ is 83 47, ト 83 67).
// Valid UTF-8 has no ASCII byte inside a character; other bytes are walked as CP932 pairs.
QByteArray FoldedKey(const QByteArray& item) {
  QByteArray key = item;
  const bool utf8 = QByteArrayView(item).isValidUtf8();
  for (qsizetype at = 0; at < key.size(); ++at) {
    const auto byte = static_cast<unsigned char>(key[at]);
    if (byte >= 'A' && byte <= 'Z')
      key[at] = static_cast<char>(byte - 'A' + 'a');
    else if (!utf8 && IsCp932Lead(byte))
      ++at;  // its trail byte
  }
  return key;
}

// Letters folded first, then the raw bytes, so that only equal items compare equal.
bool ItemLess(const QByteArray& a, const QByteArray& b) {
  const QByteArray foldedA = FoldedKey(a);
  const QByteArray foldedB = FoldedKey(b);
  return foldedA != foldedB ? foldedA < foldedB : a < b;
}

}  // namespace

int SortedInsertPosition(int count, const std::function<QByteArray(int)>& itemAt, const QByteArray& text) {
  const auto indices = std::views::iota(0, count);
  return static_cast<int>(std::ranges::upper_bound(indices, text, ItemLess, itemAt) - indices.begin());
}

int FindExact(int count, const std::function<QByteArray(int)>& itemAt, int startAfter, const QByteArray& text) {
  const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  const auto matches = [&](const QByteArray& item) { return item == text; };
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
