#include "tail/text_encoding.h"

#include <strings.h>

#include "tail/text_units.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Whether text is valid as Parse reads it, an unfinished character at its very end allowed.
bool ValidAs(TextUnit (*parse)(const unsigned char*, size_t), std::string_view text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    const TextUnit unit = parse(at, static_cast<size_t>(end - at));
    if (unit.kind == TextUnit::kInvalid) return false;
    at += unit.length;
  }
  return true;
}

}  // namespace

TextEncoding EncodingFromBom(std::string_view firstBytes) {
  if (firstBytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8;
  if (firstBytes.starts_with(kUtf16LeBom)) return TextEncoding::Utf16Le;
  if (firstBytes.starts_with(kUtf16BeBom)) return TextEncoding::Utf16Be;
  return TextEncoding::Undecided;
}

std::size_t BomLength(TextEncoding encoding, std::string_view firstBytes) {
  switch (encoding) {
    case TextEncoding::Utf8: return firstBytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    case TextEncoding::Utf16Le: return firstBytes.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0;
    case TextEncoding::Utf16Be: return firstBytes.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0;
    default: return 0;
  }
}

TextEncoding ChooseEncoding(const TextEvidence& evidence, const char* codeset) {
  if (evidence.utf8) return evidence.ascii ? TextEncoding::Undecided : TextEncoding::Utf8;
  if (evidence.eucJp && evidence.cp932)
    return codeset && strcasecmp(codeset, "EUC-JP") == 0 ? TextEncoding::EucJp : TextEncoding::Cp932;
  if (evidence.eucJp) return TextEncoding::EucJp;
  if (evidence.cp932) return TextEncoding::Cp932;
  return TextEncoding::Utf8;
}

TextEncoding DetectEncoding(std::string_view text, const char* codeset) {
  TextEvidence evidence;
  for (const char c : text) evidence.ascii = evidence.ascii && static_cast<unsigned char>(c) < 0x80;
  evidence.utf8 = ValidAs(Utf8Unit, text);
  evidence.eucJp = ValidAs(EucJpUnit, text);
  evidence.cp932 = ValidAs(Cp932Unit, text);
  return ChooseEncoding(evidence, codeset);
}
