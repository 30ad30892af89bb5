#include "platform/system_text.h"

#include <langinfo.h>

#include <cstring>
#include <string_view>

#include "text_converter.h"

std::string SystemErrorText(int error) {
  const std::string_view text = std::strerror(error);
  // Asked each time: the text follows the locale in force now.
  TextConverter fromLocale(nl_langinfo(CODESET), "UTF-8");
  std::string utf8;
  // A text the codeset does not describe is shown as it came.
  return fromLocale.Run(text, utf8) == text.size() ? utf8 : std::string(text);
}

std::string LocaleText(std::string_view utf8) {
  TextConverter toLocale("UTF-8", nl_langinfo(CODESET));
  std::string text;
  return toLocale.Run(utf8, text) == utf8.size() ? text : std::string(utf8);
}
