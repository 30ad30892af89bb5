// Whether the program speaks Japanese to the terminal: its texts there (the usage, the line about
// a missing display) follow the messages' locale.
#pragma once

// Whether a locale name (LC_MESSAGES, such as "ja_JP.UTF-8") is Japanese: "ja", alone or with a
// territory, codeset or modifier after it.
bool IsJapaneseLocale(const char* locale);
