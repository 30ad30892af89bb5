/*
 * Settles an encoding from the mark in a file's first bytes or from scores already worked out for
 * its text. ChooseEncoding takes the best score and lets the locale decide only among equals,
 * while ContradictsChoice asks for a clear lead before a standing choice is given up. Plain ASCII
 * is no evidence for either.
 */
#include "text_encoding.h"

#include <strings.h>

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// How much better another encoding must explain new text to overturn the choice: about three
// Japanese letters, so that one short line that reads about as well either way never does.
constexpr int kClearlyBetter = 10;

// The candidates in the order that breaks a tie.
constexpr TextEncoding kCandidates[] = {TextEncoding::Utf8, TextEncoding::Cp932, TextEncoding::EucJp};

// Case is ignored; a null or unlisted name gives Undecided, which leaves a tie to the order of
// kCandidates.
TextEncoding LocaleEncoding(const char* codeset) {
  if (!codeset) return TextEncoding::Undecided;
  if (strcasecmp(codeset, "UTF-8") == 0) return TextEncoding::Utf8;
  if (strcasecmp(codeset, "EUC-JP") == 0) return TextEncoding::EucJp;
  for (const char* name : {"SHIFT_JIS", "SJIS", "CP932", "WINDOWS-31J"})
    if (strcasecmp(codeset, name) == 0) return TextEncoding::Cp932;
  return TextEncoding::Undecided;
}

}  // namespace

TextEncoding EncodingFromBom(std::string_view firstBytes) {
  if (firstBytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8;
  if (firstBytes.starts_with(kUtf16LeBom)) return TextEncoding::Utf16Le;
  if (firstBytes.starts_with(kUtf16BeBom)) return TextEncoding::Utf16Be;
  return TextEncoding::Undecided;
}

// Only the encoding's own mark counts: FF FE gives 2 for Utf16Le but 0 for Utf16Be.
std::size_t BomLength(TextEncoding encoding, std::string_view firstBytes) {
  switch (encoding) {
    case TextEncoding::Utf8: return firstBytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    case TextEncoding::Utf16Le: return firstBytes.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0;
    case TextEncoding::Utf16Be: return firstBytes.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0;
    default: return 0;
  }
}

int TextEvidence::ScoreOf(TextEncoding encoding) const {
  switch (encoding) {
    case TextEncoding::Utf8: return utf8;
    case TextEncoding::Cp932: return cp932;
    case TextEncoding::EucJp: return eucJp;
    default: return 0;
  }
}

TextEncoding ChooseEncoding(const TextEvidence& evidence, const char* codeset) {
  if (evidence.ascii) return TextEncoding::Undecided;
  const int best = std::max({evidence.utf8, evidence.cp932, evidence.eucJp});
  const TextEncoding local = LocaleEncoding(codeset);
  // Undecided is ruled out first, since it scores 0 and would match a best of 0. With utf8 4,
  // cp932 9 and eucJp 9, an EUC-JP locale gives EucJp, but a UTF-8 one falls through to Cp932.
  if (local != TextEncoding::Undecided && evidence.ScoreOf(local) == best) return local;
  for (TextEncoding candidate : kCandidates)
    if (evidence.ScoreOf(candidate) == best) return candidate;
  return TextEncoding::Utf8;  // not reached: one candidate has the best score
}

bool ContradictsChoice(const TextEvidence& evidence, TextEncoding current) {
  if (evidence.ascii) return false;
  const int best = std::max({evidence.utf8, evidence.cp932, evidence.eucJp});
  // With a best of 21, a current score of 12 stands (lead 9) and one of 11 does not (lead 10).
  return best - evidence.ScoreOf(current) >= kClearlyBetter;
}
