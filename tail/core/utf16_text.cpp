/*
 * Pulls raw UTF-16 bytes into a small buffer and runs them through iconv into the caller's space.
 * Read loops until that space is full or the source ends, calling Refill when less than a whole
 * character is at hand. Unconverted bytes stay between m_rawAt and m_rawEnd from one call to the
 * next.
 */
#include "utf16_text.h"

#include <cerrno>
#include <cstring>

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

Utf16Text::Utf16Text(TextSource& raw, TextEncoding encoding, bool afterCut)
    : m_raw(raw),
      m_cd(iconv_open("UTF-8", encoding == TextEncoding::Utf16Be ? "UTF-16BE" : "UTF-16LE")),
      m_bigEndian(encoding == TextEncoding::Utf16Be),
      m_atStart(afterCut) {}

Utf16Text::~Utf16Text() {
  if (m_cd != kNoConverter) iconv_close(m_cd);
}

// Keeps the bytes not yet converted (the start of a unit or pair) and reads more after them;
// false when nothing more comes.
bool Utf16Text::Refill() {
  if (m_rawEnded) return false;
  std::memmove(m_rawBytes, m_rawBytes + m_rawAt, m_rawEnd - m_rawAt);
  m_rawEnd -= m_rawAt;
  m_rawAt = 0;
  const size_t got = m_raw.Read(m_rawBytes + m_rawEnd, sizeof m_rawBytes - m_rawEnd);
  if (got == 0) {
    m_rawEnded = true;
    return false;
  }
  m_rawEnd += got;
  return true;
}

size_t Utf16Text::Read(char* into, size_t size) {
  if (m_cd == kNoConverter) return 0;
  size_t written = 0;
  while (written < size) {
    // A single odd byte at the end passes this test; iconv then reports EINVAL and it is dropped
    // below.
    if (m_rawEnd - m_rawAt < 2 && !Refill() && m_rawAt == m_rawEnd) break;
    if (m_atStart && m_rawEnd - m_rawAt >= 2) {
      m_atStart = false;
      const auto high = static_cast<unsigned char>(m_rawBytes[m_rawAt + (m_bigEndian ? 0 : 1)]);
      // The high byte tells a low surrogate: little-endian 00 DE gives 0xDE, so both bytes are
      // skipped.
      if (high >= 0xDC && high <= 0xDF) m_rawAt += 2;
      continue;
    }
    char* in = m_rawBytes + m_rawAt;
    size_t inLeft = m_rawEnd - m_rawAt;
    char* out = into + written;
    size_t outLeft = size - written;
    const size_t converted = iconv(m_cd, &in, &inLeft, &out, &outLeft);
    const int error = errno;
    m_rawAt = static_cast<size_t>(in - m_rawBytes);
    written = static_cast<size_t>(out - into);
    if (converted != static_cast<size_t>(-1)) continue;
    if (error == E2BIG) break;
    if (error == EILSEQ) {  // a surrogate without its other half
      // With under three bytes of room the bad unit stays at m_rawAt, and the next Read meets it
      // again.
      if (size - written < sizeof kReplacement - 1) break;
      std::memcpy(into + written, kReplacement, sizeof kReplacement - 1);
      written += sizeof kReplacement - 1;
      m_rawAt += 2;
    } else if (!Refill()) {  // EINVAL: unfinished, and nothing follows
      m_rawAt = m_rawEnd;
      break;
    }
  }
  return written;
}
