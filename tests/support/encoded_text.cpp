/*
 * Converts test text between UTF-8 and a named encoding through iconv; a failed conversion is
 * recorded as a test failure, not thrown.
 */
#include "support/encoded_text.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

std::string Convert(const std::string& bytes, const char* from, const char* to) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no converter from " << from << " to " << to;
    return "";
  }
  // Four bytes for each input byte cover ASCII turned into UTF-32, and 16 more leave room for a
  // byte order mark.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1))
    ADD_FAILURE() << from << " to " << to << " stopped at byte " << bytes.size() - inLeft;
  iconv_close(cd);
  // Cuts the unused tail; after an error, what was converted before it remains.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string Encoded(const std::string& utf8, const char* encoding) { return Convert(utf8, "UTF-8", encoding); }

std::string Decoded(const std::string& bytes, const char* encoding) { return Convert(bytes, encoding, "UTF-8"); }
