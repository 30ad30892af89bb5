// Scores a text as each candidate encoding would decode it. A text in its own encoding decodes to
// runs of hiragana, katakana and common kanji; decoded in another, the same bytes give bytes
// that are no character, random rare kanji, or half-width katakana strewn among full-width
// letters and punctuation (EUC-JP's kana read as CP932 give ､ and ･ before every other one).
#include <algorithm>

#include "common_kanji.h"
#include "text_encoding.h"
#include "text_units.h"

namespace {

enum class Kind { kAsciiLetter, kOther, kFullWidthJapanese, kHalfWidthKana };

bool Within(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

uint32_t CodePointOf(uint32_t utf8) {
  const uint32_t b0 = utf8 & 0xFF, b1 = utf8 >> 8 & 0x3F, b2 = utf8 >> 16 & 0x3F, b3 = utf8 >> 24 & 0x3F;
  if (b0 < 0x80) return b0;
  if (b0 < 0xE0) return (b0 & 0x1F) << 6 | b1;
  if (b0 < 0xF0) return (b0 & 0x0F) << 12 | b1 << 6 | b2;
  return (b0 & 0x07) << 18 | b1 << 12 | b2 << 6 | b3;
}

bool IsKanji(uint32_t c) { return Within(c, 0x3400, 0x4DBF) || Within(c, 0x4E00, 0x9FFF) || Within(c, 0xF900, 0xFAFF); }

// Half-width katakana that ﾞ or ﾟ may follow: ｳ, ｶ-ﾄ, ﾊ-ﾎ for ﾞ; ﾊ-ﾎ for ﾟ.
bool TakesMark(uint32_t kana, uint32_t mark) {
  const bool handakuten = Within(kana, 0xFF8A, 0xFF8E);
  return mark == 0xFF9F ? handakuten : handakuten || kana == 0xFF73 || Within(kana, 0xFF76, 0xFF84);
}

class Scorer {
 public:
  // legacy: a double-byte encoding, where a rare kanji counts a little against it and any other
  // character for nothing; in UTF-8 a valid sequence is itself rare by chance.
  explicit Scorer(bool legacy) : m_legacy(legacy) {}

  int Score() const { return m_score; }

  void Ascii(unsigned byte) {
    const bool letter = Within(byte | 0x20, 'a', 'z');
    m_character = byte;
    Move(letter ? Kind::kAsciiLetter : Kind::kOther, 0);
  }
  void Invalid() {
    m_score -= 5;
    m_previous = Kind::kOther;
    m_previousCharacter = 0;
  }
  void Character(uint32_t c, bool rareKanji) {
    m_character = c;
    if (Within(c, 0x3041, 0x309F) || Within(c, 0x30A1, 0x30FF)) return Move(Kind::kFullWidthJapanese, 3);
    if (Within(c, 0x3000, 0x303F)) return Move(Kind::kFullWidthJapanese, 2);
    if (IsKanji(c)) return Move(Kind::kFullWidthJapanese, IsCommonKanji(c) ? 3 : rareKanji ? -1 : 0);
    if (Within(c, 0xFF61, 0xFF65)) return Move(Kind::kOther, -2);  // ｡｢｣､･
    if (Within(c, 0xFF66, 0xFF9D)) return Move(Kind::kHalfWidthKana, m_previous == Kind::kHalfWidthKana ? 2 : 1);
    if (Within(c, 0xFF9E, 0xFF9F)) {
      const bool fits = m_previous == Kind::kHalfWidthKana && TakesMark(m_previousCharacter, c);
      return Move(Kind::kHalfWidthKana, fits ? 2 : -3);
    }
    if (Within(c, 0xE000, 0xF8FF)) return Move(Kind::kOther, -3);  // private use
    if (Within(c, 0xFF01, 0xFF5E)) return Move(Kind::kOther, 1);   // full-width ASCII
    Move(Kind::kOther, m_legacy ? 0 : 3);
  }

 private:
  // Half-width katakana next to full-width Japanese, or glued to ASCII letters, is rare.
  void Move(Kind kind, int score) {
    const auto meets = [&](Kind a, Kind b) { return (m_previous == a && kind == b) || (m_previous == b && kind == a); };
    if (meets(Kind::kHalfWidthKana, Kind::kFullWidthJapanese)) score -= 2;
    if (meets(Kind::kHalfWidthKana, Kind::kAsciiLetter)) score -= 1;
    m_score += score;
    m_previous = kind;
    m_previousCharacter = m_character;
  }

  bool m_legacy;
  int m_score = 0;
  Kind m_previous = Kind::kOther;
  uint32_t m_character = 0;  // the one being scored
  uint32_t m_previousCharacter = 0;
};

// Scores text a unit at a time; `rareKanji(at)` says whether the character at `at` is a kanji of
// the set's rarer part.
template <class UnitAt, class RareKanji>
int ScoreAs(std::string_view text, bool legacy, UnitAt unitAt, RareKanji rareKanji) {
  Scorer scorer(legacy);
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    if (*at < 0x80) {
      scorer.Ascii(*at++);
      continue;
    }
    const TextUnit unit = unitAt(at, static_cast<size_t>(end - at));
    if (unit.kind == TextUnit::kUnfinished) break;  // cut short where the scored text ends
    if (unit.kind == TextUnit::kInvalid)
      scorer.Invalid();
    else
      scorer.Character(CodePointOf(unit.utf8), unit.length >= 2 && rareKanji(at));
    at += unit.length;
  }
  return scorer.Score();
}

}  // namespace

TextEvidence ScoreText(std::string_view text) {
  TextEvidence evidence;
  const auto high = [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; };
  size_t judged = text.size();
  while (judged > 0 && text.size() - judged < 3 && high(text[judged - 1])) --judged;
  evidence.judged = judged;
  const std::string_view scored = text.substr(0, judged);
  evidence.ascii = std::none_of(scored.begin(), scored.end(), high);
  if (evidence.ascii) return evidence;
  evidence.utf8 = ScoreAs(scored, false, Utf8Unit, [](const unsigned char*) { return false; });
  // Level 2 of JIS X 0208 and the extensions: from 0x989F in CP932, from row 48 (0xD0) in EUC-JP.
  evidence.cp932 = ScoreAs(scored, true, Cp932Unit, [](const unsigned char* at) { return PairIndex(at) >= 0x989F; });
  evidence.eucJp = ScoreAs(scored, true, EucJpUnit, [](const unsigned char* at) { return *at >= 0xD0 || *at == 0x8F; });
  return evidence;
}
