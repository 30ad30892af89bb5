#include "text_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Looks at the bytes read since the last look. Before a refill, a character that runs on into
// the bytes still to come stays for the next look, so every look starts at a character.
void TextReader::CheckRead(bool atEnd) {
  if (!m_checking) return;
  if (!m_sawHigh) {  // all ASCII: valid, and no character is left unfinished
    m_checkFrom = m_pos;
    return;
  }
  const size_t unfinished = UnfinishedUtf8Length(m_checkFrom, m_pos);
  const Utf8Check check = CheckUtf8(m_checkFrom, m_pos - unfinished);
  m_check.valid = m_check.valid && check.valid;
  m_check.ascii = m_check.ascii && check.ascii && unfinished == 0;
  m_checkFrom = atEnd ? m_pos : m_pos - unfinished;
  m_sawHigh = !atEnd && unfinished > 0;
}

// Moves the unread bytes (at most a CR that waits for the byte after it, and the start of a
// character still to be looked at) to the chunk's start and reads more after them, keeping the
// last bytes read for GiveBack. The end of the source ends the text.
void TextReader::Refill() {
  if (m_ended) return;
  CheckRead(false);
  const char* checkFrom = m_checking ? m_checkFrom : m_pos;
  const char* keepFrom = std::min(checkFrom, m_pos - std::min<ptrdiff_t>(kGiveBackBytes, m_pos - m_chunk));
  const size_t kept = static_cast<size_t>(m_end - keepFrom);
  const size_t unread = static_cast<size_t>(m_end - m_pos);
  std::memmove(m_chunk, keepFrom, kept);
  m_checkFrom = m_chunk + (checkFrom - keepFrom);
  m_pos = m_chunk + kept - unread;
  m_end = m_chunk + kept;
  const size_t got = m_source.Read(m_chunk + kept, sizeof m_chunk - kChunkPadding - kept);
  if (got == 0)
    m_ended = true;
  else
    m_end += got;
  std::memset(m_chunk + (m_end - m_chunk), 0, kChunkPadding);
}

Utf8Check TextReader::TextCheck() {
  CheckRead(true);
  return m_check;
}
