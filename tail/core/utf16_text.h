// UTF-16 text turned into UTF-8 as it is read, so that the text rules see the same bytes as for
// a file written in UTF-8.
#pragma once

#include <iconv.h>

#include "byte_source.h"
#include "text_encoding.h"

class Utf16Text : public TextSource {
 public:
  // raw starts at a code unit. Inside a file (afterCut), a low surrogate first is the second
  // half of a pair the cut fell into: it is left out.
  Utf16Text(TextSource& raw, TextEncoding encoding, bool afterCut);
  ~Utf16Text() override;
  Utf16Text(const Utf16Text&) = delete;
  Utf16Text& operator=(const Utf16Text&) = delete;

  // A unit that is no character (a surrogate without its other half) reads as U+FFFD; one left
  // unfinished at the very end is left out. Fills at most `size` bytes.
  size_t Read(char* into, size_t size) override;

 private:
  bool Refill();

  TextSource& m_raw;
  iconv_t m_cd;
  bool m_bigEndian;
  bool m_atStart;
  bool m_rawEnded = false;
  char m_rawBytes[8192];
  size_t m_rawAt = 0;
  size_t m_rawEnd = 0;
};
