// The encoding a watched file's text is read in, and how it is chosen: by a byte-order mark at
// the file's start, else by what the text after the tail window's partial first line is valid as.
#pragma once

#include <cstddef>
#include <string_view>

// AsciiSoFar decides nothing either, but says that the file's first bytes were read and hold no
// byte-order mark, so that they are not read again for each snapshot of a file of ASCII text.
enum class TextEncoding { Undecided, AsciiSoFar, Utf8, Utf16Le, Utf16Be, EucJp, Cp932 };

// The encoding a byte-order mark at the start of `firstBytes` (the file's first bytes) names, or
// Undecided when they start with none.
TextEncoding EncodingFromBom(std::string_view firstBytes);

// How many bytes the mark of `encoding` takes at the start of `firstBytes`: 0 when they do not
// start with it.
std::size_t BomLength(TextEncoding encoding, std::string_view firstBytes);

// What a text is valid as. An unfinished character at its very end does not count against it:
// the writer may be in the middle of it.
struct TextEvidence {
  bool ascii = true;
  bool utf8 = true;
  bool eucJp = true;
  bool cp932 = true;
};

// The rule: valid UTF-8 is UTF-8, but pure ASCII decides nothing yet (Undecided); else the one of
// EUC-JP and CP932 that is valid; if both are, the locale's codeset decides for EUC-JP, else
// CP932; if neither is, UTF-8, whose invalid bytes then show as U+FFFD.
TextEncoding ChooseEncoding(const TextEvidence& evidence, const char* codeset);
