// The snapshot being built in the caller's buffer, one piece after another, each ending in
// CR LF. Should the text outgrow the buffer, the buffer turns into a ring in which the oldest
// whole lines give way, so that what is kept is the end of the text.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

class TailText {
 public:
  TailText(char* buffer, size_t bufferSize) : m_buf(buffer), m_cap(bufferSize - 1) {}

  void Append(const char* data, size_t length) {
    if (m_head == 0 && length <= m_cap - m_length && !m_tooLong) {  // the text still fits as it is
      std::memcpy(m_buf + m_length, data, length);
      m_length += length;
    } else {
      AppendWrapping(data, length);
    }
  }
  // The room after the text where bytes can be written straight, while the text lies in one run
  // and its open piece is kept: none once it wraps round. Extend(length) takes the first `length`
  // of them into the open piece; AddPieces(length) takes them as whole pieces, each ending in
  // CR LF, where no piece is open.
  std::span<char> Room() {
    return m_head == 0 && !m_tooLong ? std::span<char>(m_buf + m_length, m_cap - m_length) : std::span<char>();
  }
  void Extend(size_t length) { m_length += length; }
  void AddPieces(size_t length) {
    m_length += length;
    m_complete = m_length;
  }
  // Takes the last `length` bytes of the open piece off again (at most what it holds).
  void TakeBack(size_t length) {
    if (!m_tooLong) m_length -= length <= m_length - m_complete ? length : m_length - m_complete;
  }
  void EndPiece() {
    if (m_head == 0 && m_cap - m_length >= 2 && !m_tooLong) {
      m_buf[m_length++] = '\r';
      m_buf[m_length++] = '\n';
    } else {
      AppendWrapping("\r\n", 2);
    }
    if (!m_tooLong) m_complete = m_length;
    m_tooLong = false;
  }
  // Lays the text out from the buffer's start, NUL-terminates it and returns its length.
  size_t Finish();

 private:
  void AppendWrapping(const char* data, size_t length);
  void DropOldestLine();

  char* m_buf;
  size_t m_cap;  // one byte stays free for the terminator
  size_t m_head = 0;
  size_t m_length = 0;     // bytes held, the open piece included
  size_t m_complete = 0;   // bytes of the pieces already ended
  bool m_tooLong = false;  // the open piece alone does not fit: it is left out
};
