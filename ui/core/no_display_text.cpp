/*
 * Joins the program's name to a reason picked by locale; a null locale gets English, but the name
 * must not be null.
 */
#include "no_display_text.h"

#include "japanese_locale.h"

std::string NoDisplayText(const char* appName, const char* messagesLocale) {
  const char* reason = IsJapaneseLocale(messagesLocale)
                           ? "ウィンドウを表示するディスプレイがありません (DISPLAY, WAYLAND_DISPLAY)。起動しません。"
                           : "no display to show the window on (DISPLAY, WAYLAND_DISPLAY); not started.";
  return std::string(appName) + ": " + reason;
}
