#include "tail/tail_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A piece is what one read into the line buffer takes: the characters up to and including the
// next line feed, but at most this many.
constexpr size_t kPieceChars = 4091;
constexpr size_t kChunkBytes = 131072;
constexpr char kEndOfText = 0x1A;

bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == '\0' || c == kEndOfText; }

// The first line feed, CR, NUL or end-of-text byte in [from, to), or to: the bytes at which a
// piece's text stops being plain. One pass finds whichever comes first, comparing sixteen bytes
// at a time (32 where the processor has AVX2); it reads nothing outside the range.
#if defined(__x86_64__)
// A bit for each special byte among the sixteen at `at`.
inline int SpecialBytes16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                    _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfText))));
  return _mm_movemask_epi8(hits);
}

const char* FindSpecialSse2(const char* from, const char* to) {
  for (; to - from >= 16; from += 16)
    if (const int mask = SpecialBytes16(from)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  while (from < to && !IsSpecial(*from)) ++from;
  return from;
}

__attribute__((target("avx2"))) const char* FindSpecialAvx2(const char* from, const char* to) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i eot = _mm256_set1_epi8(kEndOfText);
  for (; to - from >= 32; from += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i hits =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), _mm256_cmpeq_epi8(bytes, cr)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, nul), _mm256_cmpeq_epi8(bytes, eot)));
    if (const int mask = _mm256_movemask_epi8(hits)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
  return FindSpecialSse2(from, to);
}

const auto FindLongSpecial = [] {
  __builtin_cpu_init();  // this runs among the static constructors
  return __builtin_cpu_supports("avx2") ? FindSpecialAvx2 : FindSpecialSse2;
}();

// Text full of special bytes has short runs between them: their first sixteen bytes are looked
// at here, and only a longer run goes to the wider search.
inline const char* FindSpecial(const char* from, const char* to) {
  if (to - from >= 16) {
    if (const int mask = SpecialBytes16(from)) return from + __builtin_ctz(static_cast<unsigned>(mask));
    from += 16;
  }
  return FindLongSpecial(from, to);
}
#else
const char* FindSpecial(const char* from, const char* to) {
  while (from < to && !IsSpecial(*from)) ++from;
  return from;
}
#endif

// Reads a descriptor the way a text-mode stream does: CR LF comes out as one LF wherever it falls,
// a lone CR stays, 0x1A ends the text. Raw bytes pass through one fixed chunk and are looked at
// once, as they are read.
class TextReader {
 public:
  TextReader(int fd, int64_t rawLimit) : m_fd(fd), m_rawLeft(rawLimit) {}

  // Reads the next piece and hands its characters before the first NUL to show(data, length),
  // in one or more calls; the line feed that ends a piece is not handed on. Returns false when
  // the text had already ended.
  template <class Show>
  bool ReadPiece(Show&& show);

 private:
  void Refill();

  int m_fd;
  int64_t m_rawLeft;
  bool m_ended = false;
  char m_chunk[kChunkBytes];
  const char* m_pos = m_chunk;
  const char* m_end = m_chunk;
};

// Moves the unread bytes (at most a CR that waits for the byte after it) to the chunk's start
// and reads more after them. A read error (EAGAIN of an idle FIFO too) ends the text like the
// end of the file does, and so does the raw byte budget running out.
void TextReader::Refill() {
  if (m_ended) return;
  size_t kept = m_end - m_pos;
  memmove(m_chunk, m_pos, kept);
  m_pos = m_chunk;
  m_end = m_chunk + kept;
  size_t want = static_cast<size_t>(std::min<int64_t>(kChunkBytes - kept, m_rawLeft));
  ssize_t got = 0;
  if (want > 0) {
    do got = read(m_fd, m_chunk + kept, want);
    while (got < 0 && errno == EINTR);
  }
  if (got <= 0) {
    m_ended = true;
  } else {
    m_rawLeft -= got;
    m_end += got;
  }
}

template <class Show>
bool TextReader::ReadPiece(Show&& show) {
  size_t room = kPieceChars;
  bool started = false;
  bool hidden = false;  // a NUL was met: the rest of the piece is not shown
  while (room > 0) {
    if (m_pos == m_end) {
      Refill();
      if (m_pos == m_end) break;
    }
    const char* limit = static_cast<size_t>(m_end - m_pos) > room ? m_pos + room : m_end;
    const char* special = FindSpecial(m_pos, limit);
    if (special > m_pos) started = true;
    if (!hidden) show(m_pos, special - m_pos);
    room -= special - m_pos;
    m_pos = special;
    if (special == limit) continue;  // the piece is full, or the chunk is used up
    if (*m_pos == kEndOfText) {       // the text ends here: nothing from it on is read
      m_ended = true;
      m_end = m_pos;
      continue;
    }
    started = true;
    if (*m_pos == '\n') {
      ++m_pos;
      return true;
    }
    if (*m_pos == '\r') {
      if (m_pos + 1 == m_end) Refill();  // the byte after the CR decides
      if (m_pos + 1 < m_end && m_pos[1] == '\n') {
        m_pos += 2;
        return true;
      }
      if (!hidden) show(m_pos, 1);
    } else {
      hidden = true;  // a NUL: it and the rest of the piece count, unseen
    }
    ++m_pos;
    --room;
  }
  return started;
}

// The snapshot being built in the caller's buffer, one piece after another, each ending in
// CR LF. Should the text outgrow the buffer, the buffer turns into a ring in which the oldest
// whole lines give way, so that what is kept is the end of the text.
class TailText {
 public:
  TailText(char* buffer, size_t bufferSize) : m_buf(buffer), m_cap(bufferSize - 1) {}

  void Append(const char* data, size_t length) {
    if (m_head == 0 && length <= m_cap - m_length && !m_tooLong) {  // the text still fits as it is
      memcpy(m_buf + m_length, data, length);
      m_length += length;
    } else {
      AppendWrapping(data, length);
    }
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
  size_t m_length = 0;    // bytes held, the open piece included
  size_t m_complete = 0;  // bytes of the pieces already ended
  bool m_tooLong = false;  // the open piece alone does not fit: it is left out
};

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
  memcpy(m_buf + at, data, first);
  memcpy(m_buf, data + first, length - first);
  m_length += length;
}

// Ended pieces hold no line feed but the one of their own CR LF, so the first line feed from
// the head ends the oldest line.
void TailText::DropOldestLine() {
  size_t firstPart = std::min(m_complete, m_cap - m_head);
  const void* lf = memchr(m_buf + m_head, '\n', firstPart);
  if (!lf) lf = memchr(m_buf, '\n', m_complete - firstPart);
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
      memmove(m_buf, m_buf + m_head, m_length);
    } else {
      std::rotate(m_buf, m_buf + m_head, m_buf + m_cap);
    }
  }
  m_buf[m_length] = '\0';
  return m_length;
}

// A folder, a FIFO or a socket has no text to show. A FIFO is not even opened: opening it
// would release a writer waiting for a reader, and reading it would take what waits there for
// another.
bool HasNoText(mode_t mode) { return S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

size_t ShowMissingFile(char* buffer, size_t bufferSize) {
  size_t length = std::min(sizeof kMissingFileText - 1, bufferSize - 1);
  memcpy(buffer, kMissingFileText, length);
  buffer[length] = '\0';
  return length;
}

}  // namespace

size_t ReadTailSnapshot(const char* path, int64_t statusSize, char* buffer, size_t bufferSize) {
  if (bufferSize == 0) return 0;
  buffer[0] = '\0';
  struct stat st {};
  if (stat(path, &st) != 0 || HasNoText(st.st_mode)) return ShowMissingFile(buffer, bufferSize);
  // Without blocking, so that a device with nothing to give reads as empty at once.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ShowMissingFile(buffer, bufferSize);
  // The path may have changed in between: what was opened decides.
  if (fstat(fd, &st) != 0 || HasNoText(st.st_mode)) {
    close(fd);
    return ShowMissingFile(buffer, bufferSize);
  }

  off_t start = statusSize > kTailWindowBytes ? statusSize - kTailWindowBytes : 0;
  // What the file held at open, and a buffer's worth more: a file that keeps growing, or a
  // device such as /dev/zero, cannot keep the read going without end.
  int64_t rawLimit = std::max<int64_t>(st.st_size - start, 0) + static_cast<int64_t>(bufferSize);
  TailText text(buffer, bufferSize);
  if (start == 0 || lseek(fd, start, SEEK_SET) == start) {
    TextReader reader(fd, rawLimit);
    auto ignore = [](const char*, size_t) {};
    auto keep = [&text](const char* data, size_t length) { text.Append(data, length); };
    if (start > 0) reader.ReadPiece(ignore);  // the partial first line of the tail window
    while (reader.ReadPiece(keep)) text.EndPiece();
  }
  close(fd);
  return text.Finish();
}
