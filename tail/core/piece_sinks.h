// What becomes of a piece's characters: put into the snapshot as UTF-8, decoded from the file's
// encoding, or only looked at. A piece that is full ends before a character it would split: the
// start of that character begins the next piece. That holds for the dropped partial first line of
// a tail window too (DropPiece). At the very end of the text an unfinished character is left
// out; elsewhere it shows as U+FFFD.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "line_copy.h"
#include "special_bytes.h"
#include "tail_text.h"
#include "text_reader.h"
#include "text_units.h"
#include "utf8_check.h"
#include "word_bytes.h"

// The partial first line of a tail window: only looked at by the sink, for the character its end
// may split (the sink's DropPiece).
template <class Sink>
struct DroppedText {
  Sink& sink;
  void Visible(const char* data, size_t length) { sink.Hidden(data, length); }
  void Hidden(const char* data, size_t length) { sink.Hidden(data, length); }
};

// Text known to be UTF-8, put into the snapshot as it is.
class Utf8CopySink {
 public:
  explicit Utf8CopySink(TailText* text) : m_text(*text) {}

  // Starts a piece; gives the bytes it already holds, passed on by the last one.
  size_t BeginPiece() {
    m_hidden = false;
    m_lastLength = 0;
    const size_t carried = m_carriedLength;
    if (carried > 0) Visible(m_carried, carried);
    m_carriedLength = 0;
    return carried;
  }
  void Visible(const char* data, size_t length) {
    m_text.Append(data, length);
    Remember(data, length);
  }
  // For TextReader::TakeLines: the lines are copied straight after the snapshot's text, while no
  // bytes wait to start the next piece.
  const char* TakeLines(const char* at, const char* end, size_t pieceChars, bool& high) {
    if (m_carriedLength > 0) return at;
    const std::span<char> room = m_text.Room();
    char* out = room.data();
    at = CopyLines(at, end, pieceChars, out, room.data() + room.size(), high);
    m_text.AddPieces(static_cast<size_t>(out - room.data()));
    return at;
  }
  void Hidden(const char* data, size_t length) {
    m_hidden = true;
    Remember(data, length);
  }
  // Ends a piece that DroppedText took: gives how many of its last bytes start a character that
  // its end splits when it is full, for the reader to give back.
  size_t DropPiece(PieceEnd end) {
    const size_t unfinished = end == PieceEnd::kFull ? UnfinishedUtf8Length(m_last, m_last + m_lastLength) : 0;
    m_hidden = false;
    m_lastLength = 0;
    return unfinished;
  }
  void EndPiece(PieceEnd end) {
    if (end == PieceEnd::kFull || end == PieceEnd::kTextEnd) {
      // A character left unfinished after a NUL was not shown; before one there is none.
      const size_t unfinished = UnfinishedUtf8Length(m_last, m_last + m_lastLength);
      if (!m_hidden) m_text.TakeBack(unfinished);
      if (end == PieceEnd::kFull) {
        std::memcpy(m_carried, m_last + m_lastLength - unfinished, unfinished);
        m_carriedLength = unfinished;
      }
    }
    m_text.EndPiece();
  }

 private:
  // Keeps the piece's last three bytes: an unfinished character is among them.
  void Remember(const char* data, size_t length) {
    if (length >= 3) {
      std::memcpy(m_last, data + length - 3, 3);
      m_lastLength = 3;
      return;
    }
    for (size_t i = 0; i < length; ++i) {
      if (m_lastLength == 3) {
        m_last[0] = m_last[1];
        m_last[1] = m_last[2];
        m_lastLength = 2;
      }
      m_last[m_lastLength++] = data[i];
    }
  }

  TailText& m_text;
  bool m_hidden = false;
  char m_last[3];
  size_t m_lastLength = 0;
  char m_carried[3];
  size_t m_carriedLength = 0;
};

// Puts as many ASCII bytes from `at` as it finds, at most sixteen, to `out`, which has room for
// sixteen; gives how many. `at` is ASCII.
inline size_t CopyAscii(const unsigned char* at, const unsigned char* end, char* out) {
  if (end - at >= 16) {
    std::memcpy(out, at, 16);
    for (size_t word = 0; word < 16; word += kWordBytes)
      if (const uint64_t high = HighBytes(LoadWord(at + word))) return word + FirstMarked(high);
    return 16;
  }
  size_t count = 0;
  while (at + count < end && count < 16 && at[count] < 0x80) {
    out[count] = static_cast<char>(at[count]);
    ++count;
  }
  return count;
}

// Puts the ASCII bytes from `at` before the first high byte or byte at or below 0x1A (the
// special bytes are among those), at most sixteen, to `out`, which has room for sixteen; gives
// how many. Sixteen bytes from `at` are read.
inline size_t CopyPlainAscii(const unsigned char* at, char* out) {
  std::memcpy(out, at, 16);
  for (size_t word = 0; word < 16; word += kWordBytes) {
    const uint64_t bytes = LoadWord(at + word);
    if (const uint64_t stops = HighBytes(bytes) | BytesBelow(bytes, kEndOfText + 1)) return word + FirstMarked(stops);
  }
  return 16;
}

// Whether the sixteen bytes at `at` are all ASCII.
inline bool AllAscii16(const unsigned char* at) { return HighBytes(LoadWord(at) | LoadWord(at + kWordBytes)) == 0; }

// Text read in an encoding (Utf8Units, Cp932Units, EucJpUnits) and put into the snapshot as
// UTF-8.
template <class Units>
class DecodingSink {
 public:
  explicit DecodingSink(TailText* text) : m_text(*text) { ChooseOutput(); }

  size_t BeginPiece() {
    m_pendingShown = true;  // passed on from the last piece: the new one shows it
    return m_pendingLength;
  }
  void Visible(const char* data, size_t length) { Take(data, length, true); }
  void Hidden(const char* data, size_t length) { Take(data, length, false); }
  // Ends a piece that DroppedText took: gives how many of its last bytes start a character that
  // its end splits when it is full, for the reader to give back.
  size_t DropPiece(PieceEnd end) {
    const size_t unfinished = end == PieceEnd::kFull ? m_pendingLength : 0;
    m_pendingLength = 0;
    return unfinished;
  }
  void EndPiece(PieceEnd end) {
    if (m_pendingLength > 0 && end == PieceEnd::kLineFeed) Put({TextUnit::kInvalid, 0, 0}, m_pendingShown);
    if (end != PieceEnd::kFull) m_pendingLength = 0;
    Flush();
    m_text.EndPiece();
    ChooseOutput();
  }

  // For TextReader::TakeLines: the lines are decoded straight after the snapshot's text, while it
  // has room for them there and no unit waits to be finished by the next piece; for encodings of
  // double-byte characters, the quick way first where the room is ample.
  const char* TakeLines(const char* from, const char* end, size_t pieceChars, bool& high) {
    if (m_outStart == m_out || m_pendingLength > 0) return from;
    const char* at = from;
    // The quick way needs room for three bytes for each byte up to end, and for the few that its
    // last steps write past those.
    if constexpr (Units::kHasPairs)
      if (3 * static_cast<size_t>(end - at) + 64 <= m_outRoom - m_outLength) at = DecodeLines(at, end, pieceChars);
    for (;;) {
      const char* limit = static_cast<size_t>(end - at) > pieceChars ? at + pieceChars : end;
      const char* special = FindSpecial(at, limit);
      if (special == limit) break;
      const char* next = AfterLineEnd(special, end);
      // Each byte decodes to three at most; room also for the widest step, a U+FFFD and CR LF.
      if (!next || 3 * static_cast<size_t>(special - at) + 16 + 3 + 2 > m_outRoom - m_outLength) break;
      Decode(reinterpret_cast<const unsigned char*>(at), reinterpret_cast<const unsigned char*>(special));
      if (m_pendingLength > 0) {  // a character the line feed cuts short
        Put({TextUnit::kInvalid, 0, 0}, true);
        m_pendingLength = 0;
      }
      m_outStart[m_outLength++] = '\r';
      m_outStart[m_outLength++] = '\n';
      at = next;
    }
    high = high || at > from;
    m_text.AddPieces(m_outLength);
    m_outLength = 0;
    ChooseOutput();
    return at;
  }

 private:
  void Take(const char* data, size_t length, bool shown) {
    const auto* at = reinterpret_cast<const unsigned char*>(data);
    const auto* end = at + length;
    if (m_pendingLength > 0) at = FinishPending(at, end);
    if (shown)
      Decode(at, end);
    else if (Units::kLeadStartsUnit)
      KeepUnfinishedEnd(at, end);
    else
      Look(at, end, shown);
  }

  // Hidden text of a snapshot: only a character it leaves unfinished at its end matters, since
  // the next piece shows it. Where a lead byte always starts a unit, that character starts at the
  // last of its final bytes that is no continuation byte.
  void KeepUnfinishedEnd(const unsigned char* at, const unsigned char* end) {
    const unsigned char* start = end;
    while (start > at && end - start < 3 && (start[-1] & 0xC0) == 0x80) --start;
    if (start == at) return;
    --start;
    const TextUnit unit = Units::Unit(start, static_cast<size_t>(end - start));
    if (unit.kind == TextUnit::kUnfinished) Keep(start, unit.length, false);
  }

  // Puts the characters of [at, end) into the output as UTF-8: ASCII up to sixteen bytes
  // at a time, a run of double-byte characters by one look-up each, anything else a unit at a
  // time.
  void Decode(const unsigned char* at, const unsigned char* end) {
    char* out = m_outStart + m_outLength;
    char* const last = m_outStart + m_outRoom - 16;  // room for the widest step
    while (at < end) {
      if (out > last) {
        m_outLength = static_cast<size_t>(out - m_outStart);
        Flush();
        out = m_outStart;
      }
      if (*at < 0x80) {
        const size_t count = CopyAscii(at, end, out);
        at += count;
        out += count;
        continue;
      }
      if constexpr (Units::kHasPairs) {
        const CharacterTable& pairs = Units::Pairs();
        while (out <= last && at + 1 < end && Units::IsPairLead(*at)) {
          const uint32_t entry = pairs.entries[PairIndex(at)];
          if (entry == 0) break;
          Write(out, entry);  // its fourth byte, the length, is written over next
          out += entry >> 24;
          at += 2;
        }
      }
      if constexpr (Units::kLeadStartsUnit) at = ReplaceLoneBytes(at, end, out);
      if (at == end || *at < 0x80 || out > last) continue;
      const TextUnit unit = Units::Unit(at, static_cast<size_t>(end - at));
      if (unit.kind == TextUnit::kUnfinished) {
        Keep(at, unit.length, true);
        break;
      }
      out = Write(out, unit.kind == TextUnit::kCharacter ? unit.utf8 : kReplacementUtf8);
      at += unit.length;
    }
    m_outLength = static_cast<size_t>(out - m_outStart);
  }

  // Plain lines the quick way, for encodings of double-byte characters, where the output has
  // room for three bytes for each byte up to end and more: each line is decoded up to its first
  // special byte, which the bytes after end hold too (TextReader::TakeLines), and taken while
  // that byte ends it and it is no longer than a piece. Neither byte of a line end is a lead or a
  // trail byte, so a run of double-byte characters ends before one by itself, and no step tests
  // for the end or for room. Gives where the first line not taken starts.
  const char* DecodeLines(const char* from, const char* end, size_t pieceChars) {
    const auto* lineStart = reinterpret_cast<const unsigned char*>(from);
    char* lineOut = m_outStart + m_outLength;
    for (;;) {
      char* out = lineOut;
      const unsigned char* special = DecodeToSpecial(lineStart, out);
      if (static_cast<size_t>(special - lineStart) >= pieceChars) break;
      const char* next = AfterLineEnd(reinterpret_cast<const char*>(special), end);
      if (!next) break;
      out[0] = '\r';
      out[1] = '\n';
      lineOut = out + 2;
      lineStart = reinterpret_cast<const unsigned char*>(next);
    }
    m_outLength = static_cast<size_t>(lineOut - m_outStart);
    return reinterpret_cast<const char*>(lineStart);
  }

  // Decodes from `at` up to the first special byte and gives where it is: ASCII sixteen bytes at
  // a time, a run of double-byte characters by one look-up each, anything else a unit at a time.
  const unsigned char* DecodeToSpecial(const unsigned char* at, char*& out) {
    const CharacterTable& pairs = Units::Pairs();
    for (;;) {
      const size_t ascii = CopyPlainAscii(at, out);
      at += ascii;
      out += ascii;
      if (ascii == 16) continue;
      if (*at < 0x80) {
        if (IsSpecial(static_cast<char>(*at))) return at;
        *out++ = static_cast<char>(*at++);  // a control character that is none
        continue;
      }
      for (;;) {
        const uint32_t entry = pairs.entries[PairIndex(at)];
        if (entry == 0) break;  // no lead byte, or no character
        Write(out, entry);      // its fourth byte, the length, is written over next
        out += entry >> 24;
        at += 2;
      }
      if (*at < 0x80) continue;
      // Sixteen bytes can be read from here, more than a unit takes, and one that a special byte
      // cuts short is invalid.
      const TextUnit unit = Units::Unit(at, kChunkPadding);
      out = Write(out, unit.kind == TextUnit::kCharacter ? unit.utf8 : kReplacementUtf8);
      at += unit.length;
    }
  }

  // UTF-8 from a high byte on: each high byte that starts no sequence is a U+FFFD of its own, and
  // the ASCII among them passes, without a branch on each byte, since in text in no encoding they
  // alternate at random. Stops at a sequence, at sixteen ASCII bytes in a row (which CopyAscii
  // takes faster), or near the end of the bytes or of the output room.
  const unsigned char* ReplaceLoneBytes(const unsigned char* at, const unsigned char* end, char*& out) {
    constexpr size_t kBlock = 16;
    char* const roomy = m_outStart + m_outRoom - 3 * kBlock;
    while (out <= roomy && end - at > 1) {
      const size_t block = std::min<size_t>(kBlock, static_cast<size_t>(end - at - 1));
      for (size_t i = 0; i < block; ++i, ++at) {
        const unsigned byte = at[0];
        const bool ascii = byte < 0x80;
        const bool lead = byte - 0xC2 <= 0xF4 - 0xC2;
        if (lead & ((at[1] & 0xC0) == 0x80)) return at;  // a sequence starts
        out[0] = static_cast<char>(ascii ? byte : 0xEF);
        out[1] = static_cast<char>(0xBF);
        out[2] = static_cast<char>(0xBD);
        out += ascii ? 1 : 3;
      }
      if (end - at >= static_cast<ptrdiff_t>(kBlock) && AllAscii16(at)) break;
    }
    return at;
  }

  // Hidden text where a lead byte may look like a trail byte: only walked, for the character it
  // leaves unfinished at its end.
  void Look(const unsigned char* at, const unsigned char* end, bool shown) {
    while (at < end) {
      if (*at < 0x80) {
        ++at;
        continue;
      }
      const TextUnit unit = Units::Unit(at, static_cast<size_t>(end - at));
      if (unit.kind == TextUnit::kUnfinished) {
        Keep(at, unit.length, shown);
        return;
      }
      at += unit.length;
    }
  }

  // The start of a character that the bytes after it finish, or not.
  void Keep(const unsigned char* at, size_t length, bool shown) {
    std::memcpy(m_pending, at, length);
    m_pendingLength = length;
    m_pendingShown = shown;
  }

  // The unit that the pending bytes start, finished with bytes from [at, end) where they do;
  // gives where the new bytes go on.
  const unsigned char* FinishPending(const unsigned char* at, const unsigned char* end) {
    unsigned char joined[8];
    std::memcpy(joined, m_pending, m_pendingLength);
    const size_t added = std::min<size_t>(static_cast<size_t>(end - at), 4);
    std::memcpy(joined + m_pendingLength, at, added);
    const TextUnit unit = Units::Unit(joined, m_pendingLength + added);
    if (unit.kind == TextUnit::kUnfinished) {
      std::memcpy(m_pending + m_pendingLength, at, added);
      m_pendingLength += added;
      return end;
    }
    Put(unit, m_pendingShown);
    const unsigned char* next = at + (unit.length - m_pendingLength);
    m_pendingLength = 0;
    return next;
  }

  void Put(const TextUnit& unit, bool shown) {
    if (!shown) return;
    if (m_outLength + 4 > m_outRoom) Flush();
    const uint32_t utf8 = unit.kind == TextUnit::kCharacter ? unit.utf8 : kReplacementUtf8;
    m_outLength = static_cast<size_t>(Write(m_outStart + m_outLength, utf8) - m_outStart);
  }
  // A character's UTF-8 at `at`, which has room for four bytes: all four are written, as many
  // as the character has are kept.
  static char* Write(char* at, uint32_t utf8) {
    at[0] = static_cast<char>(utf8);
    at[1] = static_cast<char>(utf8 >> 8);
    at[2] = static_cast<char>(utf8 >> 16);
    at[3] = static_cast<char>(utf8 >> 24);
    return at + Utf8LengthOf(utf8);
  }
  void Flush() {
    if (m_outLength > 0) {
      if (m_outStart == m_out)
        m_text.Append(m_out, m_outLength);
      else
        m_text.Extend(m_outLength);
    }
    m_outLength = 0;
    ChooseOutput();
  }
  // Decoded bytes go straight after the snapshot's text where it lies in one run with room to
  // spare, which saves copying them; otherwise into the staging buffer, which Flush appends.
  void ChooseOutput() {
    constexpr size_t kDirectRoom = 16384;
    const std::span<char> room = m_text.Room();
    const bool direct = room.size() >= kDirectRoom;
    m_outStart = direct ? room.data() : m_out;
    m_outRoom = direct ? room.size() : sizeof m_out;
  }

  TailText& m_text;
  unsigned char m_pending[8];
  size_t m_pendingLength = 0;
  bool m_pendingShown = true;
  char m_out[1024];
  char* m_outStart = m_out;  // where the bytes not yet in the snapshot's text are
  size_t m_outRoom = sizeof m_out;
  size_t m_outLength = 0;
};

using Utf8DecodingSink = DecodingSink<Utf8Units>;
using Cp932DecodingSink = DecodingSink<Cp932Units>;
using EucJpDecodingSink = DecodingSink<EucJpUnits>;
