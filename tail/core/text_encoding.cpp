#include "tail/text_encoding.h"

#include <strings.h>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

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
