#include "platform/path_display.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace {

// One glibc converter, from one encoding to another.
class Converter {
 public:
  Converter(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != kNone) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts text from its start up to its end or to the first byte that starts no character,
  // appending the result to out; gives how many bytes were taken.
  size_t Run(std::string_view text, std::string& out) {
    if (m_cd == kNone) return 0;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());  // iconv does not write its input
    size_t inLeft = text.size();
    while (inLeft > 0) {
      char buffer[256];
      char* outAt = buffer;
      size_t outLeft = sizeof buffer;
      const size_t converted = iconv(m_cd, &in, &inLeft, &outAt, &outLeft);
      const int error = errno;
      out.append(buffer, static_cast<size_t>(outAt - buffer));
      if (converted == static_cast<size_t>(-1) && error != E2BIG) break;
    }
    return text.size() - inLeft;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t m_cd;
};

// The length of the UTF-8 text at the start of `text` (glibc's UTF-16 writer takes only what
// Unicode allows: no surrogates, nothing overlong or past U+10FFFF).
size_t Utf8Run(Converter& utf8, std::string_view text) {
  std::string ignored;
  return utf8.Run(text, ignored);
}

void AppendHex(std::string& shown, char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(byte));
  shown += hex;
}

// One component of a path (no '/' in it), shown by the rule of PathForDisplay.
std::string ComponentForDisplay(std::string_view component) {
  // Opened once: every title and every listed path comes this way.
  static Converter utf8("UTF-8", "UTF-16LE");
  static Converter cp932("CP932", "UTF-8");
  if (Utf8Run(utf8, component) == component.size()) return std::string(component);
  std::string shown;
  if (cp932.Run(component, shown) == component.size()) return shown;

  shown.clear();
  for (size_t at = 0; at < component.size();) {
    const size_t run = Utf8Run(utf8, component.substr(at));
    for (const char c : component.substr(at, run)) {
      if (c == '\\')
        AppendHex(shown, c);
      else
        shown += c;
    }
    at += run;
    if (at < component.size()) AppendHex(shown, component[at++]);
  }
  return shown;
}

}  // namespace

std::string PathForDisplay(std::string_view path) {
  // '/' is never a byte inside a UTF-8 or CP932 character, so each component is decoded alone:
  // a Shift-JIS name in a UTF-8 folder shows both right.
  std::string shown;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
    shown += ComponentForDisplay(path.substr(start, slash - start)) + '/';
  return shown + ComponentForDisplay(path.substr(start));
}
