#include "platform/path_display.h"

#include <cstdio>

#include "text_converter.h"

namespace {

// The length of the UTF-8 text at the start of `text` (glibc's UTF-16 writer takes only what
// Unicode allows: no surrogates, nothing overlong or past U+10FFFF).
size_t Utf8Run(TextConverter& utf8, std::string_view text) {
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
  static TextConverter utf8("UTF-8", "UTF-16LE");
  static TextConverter cp932("CP932", "UTF-8");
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
