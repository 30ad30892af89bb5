#include "snapshot_text.h"

#include <string_view>

#include "encoding_choice.h"
#include "piece_sinks.h"
#include "tail_text.h"
#include "text_reader.h"
#include "utf16_text.h"

namespace {

bool IsDoubleByte(TextEncoding encoding) { return encoding == TextEncoding::EucJp || encoding == TextEncoding::Cp932; }

// The bytes one reading of the tail window goes over.
struct Window {
  int64_t from;
  int64_t limit;
  bool insideFile;  // it starts after the file's start: its partial first line is dropped
};

template <class Sink>
void ReadPieces(TextReader& reader, const Window& window, bool check, Sink& sink) {
  if (window.insideFile) {
    // The partial first line is dropped; a character that the end of its piece splits begins
    // the next piece whole, as after any full piece.
    DroppedText<Sink> dropped{sink};
    reader.GiveBack(sink.DropPiece(reader.ReadPiece(dropped, kPieceChars, false)));
  }
  if (check) reader.BeginCheck();
  for (;;) {
    if constexpr (requires(bool high) { sink.TakeLines(nullptr, nullptr, 0, high); }) reader.TakeLines(sink);
    const size_t carried = sink.BeginPiece();
    const PieceEnd end = reader.ReadPiece(sink, kPieceChars - carried, carried > 0);
    if (end == PieceEnd::kNone) return;
    sink.EndPiece(end);
  }
}

// Reads the window's pieces into sink; with check, also whether they are UTF-8.
template <class Sink>
Utf8Check Read(ByteSource& source, const Window& window, TextEncoding encoding, bool check, Sink& sink) {
  RawRange raw(source, window.from, window.limit);
  if (IsUtf16(encoding)) {
    Utf16Text text(raw, encoding, window.insideFile);
    TextReader reader(text);
    ReadPieces(reader, window, check, sink);
    return reader.TextCheck();
  }
  TextReader reader(raw);
  ReadPieces(reader, window, check, sink);
  return reader.TextCheck();
}

template <class Sink>
size_t Snapshot(ByteSource& source, const Window& window, TextEncoding encoding, char* buffer, size_t bufferSize) {
  TailText text(buffer, bufferSize);
  Sink sink(&text);
  Read(source, window, encoding, false, sink);
  return text.Finish();
}

size_t DecodedSnapshot(ByteSource& source, const Window& window, TextEncoding encoding, char* buffer,
                       size_t bufferSize) {
  switch (encoding) {
    case TextEncoding::EucJp: return Snapshot<EucJpDecodingSink>(source, window, encoding, buffer, bufferSize);
    case TextEncoding::Cp932: return Snapshot<Cp932DecodingSink>(source, window, encoding, buffer, bufferSize);
    default: return Snapshot<Utf8DecodingSink>(source, window, encoding, buffer, bufferSize);  // UTF-16 reads as UTF-8
  }
}

}  // namespace

size_t BuildSnapshot(ByteSource& source, int64_t start, int64_t rawLimit, EncodingChoice& choice, const char* codeset,
                     char* buffer, size_t bufferSize) {
  if (bufferSize == 0) return 0;
  // The file's first bytes: a byte-order mark there decides, and is not shown; others than before
  // mean the file was written anew. They may come in more than one read.
  char first[3];
  size_t firstLength = 0;
  while (firstLength < sizeof first) {
    const ssize_t got =
        source.ReadAt(static_cast<int64_t>(firstLength), first + firstLength, sizeof first - firstLength);
    if (got <= 0) break;
    firstLength += static_cast<size_t>(got);
  }
  const std::string_view firstBytes(first, firstLength);
  const bool marked = NoteFirstBytes(choice, firstBytes);
  int64_t from = start;
  if (start == 0)
    from = static_cast<int64_t>(BomLength(choice.encoding, firstBytes));
  else if (IsUtf16(choice.encoding))
    from += start & 1;  // code units start at even offsets
  const Window window{from, rawLimit - (from - start), start > 0};
  const auto judge = [&] { JudgeNewText(source, window.from, window.limit, window.insideFile, choice, codeset); };
  const bool chosen = choice.encoding != TextEncoding::Undecided;
  if (!marked && chosen) judge();

  if (IsDoubleByte(choice.encoding)) return DecodedSnapshot(source, window, choice.encoding, buffer, bufferSize);

  // Text that is UTF-8 is shown as it is; it is looked at while it is put into the buffer. UTF-16
  // reads as UTF-8, which a long partial first line can leave starting inside a character. While
  // no encoding is chosen, text shown that is plain ASCII has nothing to choose one by: only other
  // text is judged, and then shown anew where it turns out not to be UTF-8.
  {
    TailText text(buffer, bufferSize);
    Utf8CopySink sink(&text);
    const Utf8Check check = Read(source, window, choice.encoding, true, sink);
    if (!marked && !chosen && !check.ascii) judge();
    if (check.valid && !IsDoubleByte(choice.encoding)) return text.Finish();
  }
  return DecodedSnapshot(source, window, choice.encoding, buffer, bufferSize);
}
