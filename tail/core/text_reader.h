// Text read the way a text-mode stream reads it: CR LF comes out as one LF wherever it falls, a
// lone CR stays, 0x1A ends the text; and cut into pieces. Bytes pass through one fixed chunk
// and are looked at once, as they are read.
#pragma once

#include <cstddef>
#include <cstring>

#include "byte_source.h"
#include "special_bytes.h"
#include "utf8_check.h"

// A piece is what one read into the line buffer takes: the characters up to and including the
// next line feed, but at most this many.
inline constexpr size_t kPieceChars = 4091;

// Bytes after the chunk's text that can be read: the first is a NUL, or the 0x1A the text ended at.
inline constexpr size_t kChunkPadding = 16;

enum class PieceEnd {
  kNone,      // the text had already ended: no piece
  kLineFeed,  // a line feed ended it
  kFull,      // it holds as many characters as a piece can
  kTextEnd,   // the text ended inside it
};

class TextReader {
 public:
  explicit TextReader(TextSource& source) : m_source(source) { std::memset(m_chunk, 0, kChunkPadding); }

  // Reads the next piece of at most `room` characters into sink: sink.Visible(data, length)
  // for its characters before its first NUL, sink.Hidden(data, length) for that NUL and the rest,
  // in one or more calls each. The line feed that ends a piece is not handed on. A piece that
  // already holds characters from elsewhere (started) is a piece even if the text has ended.
  template <class Sink>
  PieceEnd ReadPiece(Sink& sink, size_t room, bool started);

  // Makes the last `count` bytes that ReadPiece handed on, at most kGiveBackBytes, the next to be
  // read: the start of a character that the end of a dropped piece split.
  void GiveBack(size_t count) { m_pos -= count; }
  static constexpr size_t kGiveBackBytes = 3;

  // The quick way through plain lines, for a sink that has one: while the next piece is a whole
  // line that a line feed (or CR LF) ends, with no NUL, lone CR or 0x1A in it,
  // sink.TakeLines(at, end, kPieceChars, high) takes as many such lines from the chunk as it
  // can, as pieces of their own, and gives where it stopped; ReadPiece goes on from there.
  // `high` it sets when a byte it looked at may be 0x80 or above. The kChunkPadding bytes from
  // `end` can be read too, and the first of them is a special byte: a search for one needs no
  // test for the end.
  template <class Sink>
  void TakeLines(Sink& sink) {
    m_pos = sink.TakeLines(m_pos, m_end, kPieceChars, m_sawHigh);
  }

  // From here on, every byte read is looked at for whether it is UTF-8 (and ASCII); the answer
  // is TextCheck() once the text has been read to its end. A character left unfinished at the
  // very end does not count against it.
  void BeginCheck() {
    m_checking = true;
    m_checkFrom = m_pos;
    m_sawHigh = false;
  }
  Utf8Check TextCheck();

 private:
  void Refill();
  void CheckRead(bool atEnd);

  TextSource& m_source;
  bool m_ended = false;
  char m_chunk[131072 + kChunkPadding];
  const char* m_pos = m_chunk;
  const char* m_end = m_chunk;
  bool m_checking = false;
  const char* m_checkFrom = m_chunk;  // bytes read but not looked at yet start here
  Utf8Check m_check{true, true};
  bool m_sawHigh = false;  // a byte read since the last look may be 0x80 or above: the look is due
};

template <class Sink>
PieceEnd TextReader::ReadPiece(Sink& sink, size_t room, bool started) {
  bool hidden = false;  // a NUL was met: the rest of the piece is not shown
  auto hand = [&](const char* data, size_t length) {
    if (hidden)
      sink.Hidden(data, length);
    else
      sink.Visible(data, length);
  };
  while (room > 0) {
    if (m_pos == m_end) {
      Refill();
      if (m_pos == m_end) break;
    }
    const char* limit = static_cast<size_t>(m_end - m_pos) > room ? m_pos + room : m_end;
    const char* special = FindSpecial(m_pos, limit);
    if (special > m_pos) {
      started = true;
      m_sawHigh = true;  // not looked at here: it may hold any byte
      hand(m_pos, static_cast<size_t>(special - m_pos));
    }
    room -= static_cast<size_t>(special - m_pos);
    m_pos = special;
    if (special == limit) continue;  // the piece is full, or the chunk is used up
    if (*m_pos == kEndOfText) {      // the text ends here: nothing from it on is read
      m_ended = true;
      m_end = m_pos;
      continue;
    }
    started = true;
    if (*m_pos == '\n') {
      ++m_pos;
      return PieceEnd::kLineFeed;
    }
    if (*m_pos == '\r') {
      if (m_pos + 1 == m_end) Refill();  // the byte after the CR decides
      if (m_pos + 1 < m_end && m_pos[1] == '\n') {
        m_pos += 2;
        return PieceEnd::kLineFeed;
      }
    } else {
      hidden = true;  // a NUL: it and the rest of the piece count, unseen
    }
    hand(m_pos, 1);
    ++m_pos;
    --room;
  }
  if (!started) return PieceEnd::kNone;
  return room == 0 ? PieceEnd::kFull : PieceEnd::kTextEnd;
}
