// What becomes of a piece's characters: put into the snapshot as UTF-8, decoded from the file's
// encoding, or only looked at. A piece that is full ends before a character it would split: the
// start of that character begins the next piece. At the very end of the text an unfinished
// character is left out; elsewhere it shows as U+FFFD.
#pragma once

#include <cstddef>
#include <cstring>

#include "tail/tail_text.h"
#include "tail/text_reader.h"
#include "tail/text_units.h"
#include "tail/utf8_check.h"

// The partial first line of a tail window: dropped.
struct SkipSink {
  void Visible(const char*, size_t) {}
  void Hidden(const char*, size_t) {}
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
  void Hidden(const char* data, size_t length) {
    m_hidden = true;
    Remember(data, length);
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

// Text read a unit at a time by Parse (Utf8Unit, Cp932Unit, EucJpUnit) and put into the
// snapshot as UTF-8; without a snapshot, only whether any unit was no character is noted.
template <TextUnit (*Parse)(const unsigned char*, size_t)>
class DecodingSink {
 public:
  explicit DecodingSink(TailText* text) : m_text(text) {}

  size_t BeginPiece() {
    m_pendingShown = true;  // passed on from the last piece: the new one shows it
    return m_pendingLength;
  }
  void Visible(const char* data, size_t length) { Take(data, length, true); }
  void Hidden(const char* data, size_t length) { Take(data, length, false); }
  void EndPiece(PieceEnd end) {
    if (m_pendingLength > 0 && end == PieceEnd::kLineFeed) Put({TextUnit::kInvalid, 0, 0}, m_pendingShown);
    if (end != PieceEnd::kFull) m_pendingLength = 0;
    Flush();
    if (m_text) m_text->EndPiece();
  }
  bool SawInvalid() const { return m_sawInvalid; }

 private:
  void Take(const char* data, size_t length, bool shown) {
    const auto* at = reinterpret_cast<const unsigned char*>(data);
    const auto* end = at + length;
    if (m_pendingLength > 0) at = FinishPending(at, end);
    while (at < end) {
      if (*at < 0x80) {
        const unsigned char* run = at;
        while (at < end && *at < 0x80) ++at;
        if (shown) Put(run, static_cast<size_t>(at - run));
        continue;
      }
      const TextUnit unit = Parse(at, static_cast<size_t>(end - at));
      if (unit.kind == TextUnit::kUnfinished) {
        std::memcpy(m_pending, at, unit.length);
        m_pendingLength = unit.length;
        m_pendingShown = shown;
        return;
      }
      Put(unit, shown);
      at += unit.length;
    }
  }

  // The unit that the pending bytes start, finished with bytes from [at, end) where they do;
  // gives where the new bytes go on.
  const unsigned char* FinishPending(const unsigned char* at, const unsigned char* end) {
    unsigned char joined[8];
    std::memcpy(joined, m_pending, m_pendingLength);
    const size_t added = std::min<size_t>(static_cast<size_t>(end - at), 4);
    std::memcpy(joined + m_pendingLength, at, added);
    const TextUnit unit = Parse(joined, m_pendingLength + added);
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
    if (unit.kind == TextUnit::kInvalid) m_sawInvalid = true;
    if (!shown || !m_text) return;
    const uint32_t utf8 = unit.kind == TextUnit::kCharacter ? unit.utf8 : kReplacementUtf8;
    if (m_outLength + 4 > sizeof m_out) Flush();
    for (uint8_t i = 0, n = Utf8LengthOf(utf8); i < n; ++i) m_out[m_outLength++] = static_cast<char>(utf8 >> (8 * i));
  }
  void Put(const unsigned char* bytes, size_t length) {
    if (!m_text) return;
    if (m_outLength + length > sizeof m_out) Flush();
    if (length > sizeof m_out) {
      m_text->Append(reinterpret_cast<const char*>(bytes), length);
      return;
    }
    std::memcpy(m_out + m_outLength, bytes, length);
    m_outLength += length;
  }
  void Flush() {
    if (m_text && m_outLength > 0) m_text->Append(m_out, m_outLength);
    m_outLength = 0;
  }

  TailText* m_text;
  bool m_sawInvalid = false;
  unsigned char m_pending[8];
  size_t m_pendingLength = 0;
  bool m_pendingShown = true;
  char m_out[1024];
  size_t m_outLength = 0;
};

using Utf8DecodingSink = DecodingSink<Utf8Unit>;
using Cp932DecodingSink = DecodingSink<Cp932Unit>;
using EucJpDecodingSink = DecodingSink<EucJpUnit>;
