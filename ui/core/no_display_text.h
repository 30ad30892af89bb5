// The line the program prints when it finds no display to show its window on.
#pragma once

#include <string>

// "<appName>: " and the reason, in Japanese where the messages' locale (LC_MESSAGES, such as
// "ja_JP.UTF-8") is Japanese, else in English; UTF-8.
std::string NoDisplayText(const char* appName, const char* messagesLocale);
