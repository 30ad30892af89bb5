#include "tail_text.h"

#include <algorithm>

void TailText::AppendWrapping(const char* data, size_t length) {
  if (m_tooLong || length == 0) return;
  while (m_cap - m_length < length) {
    if (m_complete == 0) {
      m_tooLong = true;
      m_length = 0;
      return;
    }
    DropOldestLine();
  }
  size_t at = m_head + m_length;
  if (at >= m_cap) at -= m_cap;
  size_t first = std::min(length, m_cap - at);
  std::memcpy(m_buf + at, data, first);
  std::memcpy(m_buf, data + first, length - first);
  m_length += length;
}

// Ended pieces hold no line feed but the one of their own CR LF, so the first line feed from
// the head ends the oldest line.
void TailText::DropOldestLine() {
  size_t firstPart = std::min(m_complete, m_cap - m_head);
  const void* lf = std::memchr(m_buf + m_head, '\n', firstPart);
  if (!lf) lf = std::memchr(m_buf, '\n', m_complete - firstPart);
  size_t at = static_cast<const char*>(lf) - m_buf;
  size_t dropped = (at >= m_head ? at - m_head : at + m_cap - m_head) + 1;
  m_head += dropped;
  if (m_head >= m_cap) m_head -= m_cap;
  m_length -= dropped;
  m_complete -= dropped;
}

size_t TailText::Finish() {
  if (m_head > 0) {  // older lines gave way: the text starts further in, perhaps wrapping round
    if (m_head + m_length <= m_cap) {
      std::memmove(m_buf, m_buf + m_head, m_length);
    } else {
      std::rotate(m_buf, m_buf + m_head, m_buf + m_cap);
    }
  }
  m_buf[m_length] = '\0';
  return m_length;
}
