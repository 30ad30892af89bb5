// Texts that come from the system, such as its error messages, are in the locale's codeset
// (EUC-JP or Shift-JIS under such a locale); whatever the framework shows is UTF-8.
#pragma once

#include <string>

// strerror's text for an error number, in UTF-8.
std::string SystemErrorText(int error);
