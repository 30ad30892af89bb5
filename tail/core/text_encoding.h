// The encoding a watched file's text is read in, and how it is chosen: by a byte-order mark at
// the file's start, else by which of UTF-8, CP932 and EUC-JP best explains the text shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TextEncoding { Undecided, Utf8, Utf16Le, Utf16Be, EucJp, Cp932 };

inline bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

// The encoding a byte-order mark at the start of `firstBytes` (the file's first bytes) names, or
// Undecided when they start with none.
TextEncoding EncodingFromBom(std::string_view firstBytes);

// How many bytes the mark of `encoding` takes at the start of `firstBytes`: 0 when they do not
// start with it.
std::size_t BomLength(TextEncoding encoding, std::string_view firstBytes);

// How well UTF-8, CP932 and EUC-JP each explain a text: the sum of what each character decoded
// says for the encoding (Japanese letters and common kanji for, bytes that are no character and
// half-width katakana amid full-width text against).
struct TextEvidence {
  bool ascii = true;       // the text is plain ASCII: it says nothing of its encoding
  std::size_t judged = 0;  // the bytes scored: the text less what may be an unfinished character
  int utf8 = 0;
  int cp932 = 0;
  int eucJp = 0;
  int ScoreOf(TextEncoding encoding) const;
};

// The evidence in `text`, which starts at a character. Its last bytes, when they are above 0x7F
// and so may start a character the writer has not finished yet, are not scored (at most three).
TextEvidence ScoreText(std::string_view text);

// The best explained encoding; where the best scores tie, the locale's `codeset` if it is one of
// them, else UTF-8, CP932, EUC-JP in this order. Undecided for plain ASCII.
TextEncoding ChooseEncoding(const TextEvidence& evidence, const char* codeset);

// Whether `evidence` of newly shown text explains it clearly better in another encoding than in
// `current`, so that the choice is to be made again.
bool ContradictsChoice(const TextEvidence& evidence, TextEncoding current);
