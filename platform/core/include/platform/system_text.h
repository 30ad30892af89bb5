// Texts that come from the system, such as its error messages, are in the locale's codeset
// (EUC-JP or Shift-JIS under such a locale); whatever the framework shows is UTF-8.
#pragma once

#include <string>
#include <string_view>

// strerror's text for an error number, in UTF-8.
std::string SystemErrorText(int error);

// UTF-8 text in the locale's codeset, as a terminal shows it; as it is where the codeset cannot
// hold it.
std::string LocaleText(std::string_view utf8);
