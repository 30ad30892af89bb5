// The kanji that Japanese text, logs and messages above all, is mostly made of.
#pragma once

#include <cstdint>

// Whether `codePoint` is one of the few hundred kanji met most often.
bool IsCommonKanji(uint32_t codePoint);
