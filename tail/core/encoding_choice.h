// The encoding a file is read in, chosen as it is read and kept from one read to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_source.h"
#include "text_encoding.h"

struct EncodingChoice {
  TextEncoding encoding = TextEncoding::Undecided;
  // The text before this offset has been judged: only what follows is new. A line start, so that
  // a line is judged again until it is whole.
  int64_t judgedTo = 0;
  // The file's first bytes as far as they were seen; others there make the choice anew.
  char firstBytes[3] = {};
  std::size_t firstLength = 0;
};

// Takes note of the file's first bytes: where they differ from those seen before, the file was
// written anew and the choice starts over; a byte-order mark there decides the encoding. Gives
// whether one did.
bool NoteFirstBytes(EncodingChoice& choice, std::string_view firstBytes);

// Judges the text shown for the bytes of source from `from` on (at most `limit` of them, up to a
// 0x1A), that is after the partial first line when `insideFile`: the text new since the last
// read chooses the encoding while none is chosen, and where it is clearly better explained by
// another one, the whole text shown chooses it again.
void JudgeNewText(ByteSource& source, int64_t from, int64_t limit, bool insideFile, EncodingChoice& choice,
                  const char* codeset);
