#include "no_display_text.h"

#include <cstring>

namespace {

// "ja", alone or with a territory, codeset or modifier after it.
bool IsJapanese(const char* locale) {
  return locale != nullptr && std::strncmp(locale, "ja", 2) == 0 &&
         (locale[2] == '\0' || std::strchr("_.@", locale[2]) != nullptr);
}

}  // namespace

std::string NoDisplayText(const char* appName, const char* messagesLocale) {
  const char* reason = IsJapanese(messagesLocale)
                           ? "ウィンドウを表示するディスプレイがありません (DISPLAY, WAYLAND_DISPLAY)。起動しません。"
                           : "no display to show the window on (DISPLAY, WAYLAND_DISPLAY); not started.";
  return std::string(appName) + ": " + reason;
}
