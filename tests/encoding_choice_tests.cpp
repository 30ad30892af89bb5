// How the reader chooses a file's encoding: by how well UTF-8, CP932 and EUC-JP each explain the
// text shown, the locale only breaking a tie; held while new text agrees, and made again when
// new text is clearly in another encoding or the file's first bytes changed. Read from memory,
// the way the view reads a file.
#include <algorithm>
#include <cctype>
#include <clocale>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "snapshot_text.h"
#include "support/encoded_text.h"
#include "support/memory_source.h"
#include "support/repeat.h"
#include "support/shown_text.h"
#include "support/tail_reference.h"
#include "support/temp_dir.h"
#include "tail_reader.h"

namespace {

// The codesets of the kinds of locale a user runs in.
constexpr const char* kUtf8Locale = "UTF-8";
constexpr const char* kEucJpLocale = "EUC-JP";
constexpr const char* kShiftJisLocale = "SHIFT_JIS";
constexpr const char* kCLocale = "ANSI_X3.4-1968";

const std::string kReplacement = "\xEF\xBF\xBD";

int64_t TailStart(std::string_view file) {
  const auto size = static_cast<int64_t>(file.size());
  return size > kTailWindowBytes ? size - kTailWindowBytes : 0;
}

int64_t LimitFrom(std::string_view file, int64_t start) {
  return static_cast<int64_t>(file.size()) - start + static_cast<int64_t>(kTextBufferBytes);
}

// The view's text for the tail window of `file`, its encoding kept in `choice` from read to read.
std::string ReadTail(std::string_view file, EncodingChoice& choice, const char* codeset) {
  MemorySource source(file);
  std::vector<char> buffer(kTextBufferBytes);
  const int64_t start = TailStart(file);
  const size_t length =
      BuildSnapshot(source, start, LimitFrom(file, start), choice, codeset, buffer.data(), buffer.size());
  return std::string(buffer.data(), length);
}

// The same by the plain model of the reading rules, for a file read for the first time.
std::string ModelTail(std::string_view file, const char* codeset) {
  EncodingChoice choice;
  const int64_t start = TailStart(file);
  return ReferenceTailSnapshot(file, start, LimitFrom(file, start), choice, codeset, kTextBufferBytes);
}

size_t Count(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// ---- Log lines in each encoding, under each kind of locale ----

// Strings, so that a test's name and parameter read the same in every build.
const std::string kLogLines[] = {
    "2026-12-19 09:31:00 こんにちは\n",                   // hiragana
    "2026-12-19 09:31:00 エラーが発生しました。\n",       // katakana
    "2026-12-19 09:31:00 処理開始\n",                     // kanji
    "2026-12-19 09:31:00 ｼｽﾃﾑ ｷﾄﾞｳ ｶﾝﾘｮｳ\n",              // half-width katakana
    "2026-12-19 09:31:00 半角ｶﾅの行\n",                   // half-width katakana amid full-width
    "[INFO] user=taro 接続しました (port 8080, 3 件)\n",  // mostly ASCII
};
const std::string kEncodings[] = {"UTF-8", "CP932", "EUC-JP"};
const std::string kLocales[] = {kUtf8Locale, kEucJpLocale, kShiftJisLocale, kCLocale};

class LogLine : public testing::TestWithParam<std::tuple<std::string, std::string, std::string>> {
 protected:
  const std::string m_line = std::get<0>(GetParam());
  const char* m_encoding = std::get<1>(GetParam()).c_str();
  const char* m_codeset = std::get<2>(GetParam()).c_str();
};

// A file of one line, the hardest case: a timestamp and one message.
TEST_P(LogLine, AloneReadsAsWritten) {
  const std::string file = Encoded(m_line, m_encoding);
  EncodingChoice choice;
  const std::string shown = ReadTail(file, choice, m_codeset);
  EXPECT_EQ(shown, WithCrLf(m_line));
  EXPECT_EQ(shown, ModelTail(file, m_codeset));
}

// A log longer than the window, whose tail starts inside a line.
TEST_P(LogLine, RepeatedPastTheWindowReadsAsWritten) {
  const std::string file = Encoded(Repeat(m_line, 2 * kTailWindowBytes / m_line.size()), m_encoding);
  EncodingChoice choice;
  const std::string shown = ReadTail(file, choice, m_codeset);
  EXPECT_EQ(Count(shown, kReplacement), 0u);
  EXPECT_TRUE(shown.ends_with(WithCrLf(m_line + m_line)));
  EXPECT_TRUE(shown == ModelTail(file, m_codeset)) << FirstDifference(shown, ModelTail(file, m_codeset));
}

// Names such as Line3_CP932_EUCJP: the line's place in kLogLines, the encoding, the codeset.
std::string LogLineName(const testing::TestParamInfo<LogLine::ParamType>& info) {
  const auto line = std::find(std::begin(kLogLines), std::end(kLogLines), std::get<0>(info.param));
  std::string name = "Line" + std::to_string(line - std::begin(kLogLines));
  for (const std::string& part : {std::get<1>(info.param), std::get<2>(info.param)}) {
    name += '_';
    for (const char c : part)
      if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EncodingChoice, LogLine,
                         testing::Combine(testing::ValuesIn(kLogLines), testing::ValuesIn(kEncodings),
                                          testing::ValuesIn(kLocales)),
                         LogLineName);

// ---- What the text cannot tell ----

struct TieCase {
  const char* codeset;
  TextEncoding encoding;
};

// A byte that is no character in any of them explains nothing: the locale decides, else UTF-8.
TEST(EncodingChoice, TieGoesToTheLocale) {
  for (const TieCase& tie : {TieCase{kUtf8Locale, TextEncoding::Utf8}, TieCase{kEucJpLocale, TextEncoding::EucJp},
                             TieCase{kShiftJisLocale, TextEncoding::Cp932}, TieCase{kCLocale, TextEncoding::Utf8}}) {
    EncodingChoice choice;
    EXPECT_EQ(ReadTail("ok\n\xFF\n", choice, tie.codeset), "ok\r\n" + kReplacement + "\r\n") << tie.codeset;
    EXPECT_EQ(choice.encoding, tie.encoding) << tie.codeset;
  }
}

TEST(EncodingChoice, AsciiDecidesNothing) {
  EncodingChoice choice;
  EXPECT_EQ(ReadTail("plain\r\nlines\n", choice, kEucJpLocale), "plain\r\nlines\r\n");
  EXPECT_EQ(choice.encoding, TextEncoding::Undecided);
}

// The reader asks the locale for its codeset.
TEST(EncodingChoice, ReaderTakesTheLocalesCodeset) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "ja_JP.eucJP")) GTEST_SKIP() << "no ja_JP.eucJP locale (scripts/setup makes one)";
  TempDir dir;
  const std::string path = dir / "f.log";
  WriteBytes(path, "\xFF\n");
  EncodingChoice choice;
  std::vector<char> buffer(256);
  ReadTailSnapshot(path.c_str(), choice, buffer.data(), buffer.size());
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(choice.encoding, TextEncoding::EucJp);
}

TEST(EncodingChoice, ByteOrderMarkAtTheStartDecides) {
  EXPECT_EQ(EncodingFromBom("\xEF\xBB\xBFx"), TextEncoding::Utf8);
  EXPECT_EQ(EncodingFromBom("\xFF\xFEx"), TextEncoding::Utf16Le);
  EXPECT_EQ(EncodingFromBom("\xFE\xFFx"), TextEncoding::Utf16Be);
  EXPECT_EQ(EncodingFromBom("\xEF\xBB"), TextEncoding::Undecided);
  EXPECT_EQ(EncodingFromBom("x\xFF\xFE"), TextEncoding::Undecided);
  EXPECT_EQ(EncodingFromBom(""), TextEncoding::Undecided);
}

// ---- Bytes that are no character ----

struct BadByteCase {
  const char* name;
  const char* encoding;
  std::string bad;  // put 50 KB before the end
};
void PrintTo(const BadByteCase& c, std::ostream* os) { *os << c.name; }

class OneBadByte : public testing::TestWithParam<BadByteCase> {};

// It shows as one U+FFFD and counts against the encoding; the lines around it read right.
TEST_P(OneBadByte, SpoilsOnlyItself) {
  const std::string line = Encoded("2026-12-19 09:31:00 処理を開始しました。接続先: db01\n", GetParam().encoding);
  const size_t lines = kTailWindowBytes / line.size();
  const std::string file = Repeat(line, lines) + "x" + GetParam().bad + "\n" + Repeat(line, lines / 2);
  EncodingChoice choice;
  const std::string shown = ReadTail(file, choice, kUtf8Locale);
  EXPECT_EQ(Count(shown, kReplacement), 1u);
  EXPECT_TRUE(shown.ends_with(WithCrLf(Decoded(line, GetParam().encoding))));
  EXPECT_TRUE(shown == ModelTail(file, kUtf8Locale)) << FirstDifference(shown, ModelTail(file, kUtf8Locale));
}

INSTANTIATE_TEST_SUITE_P(EncodingChoice, OneBadByte,
                         testing::Values(BadByteCase{"LoneLeadByteInCp932", "CP932", "\x83"},
                                         BadByteCase{"NoCharacterInEucJp", "EUC-JP", "\xFF"},
                                         BadByteCase{"NoCharacterInUtf8", "UTF-8", "\xFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// NEC's row 13, which converters such as nkf write, is part of EUC-JP here.
TEST(EncodingChoice, EucJpReadsNecRowThirteen) {
  const std::string line = "① 処理を開始しました ㌔\n";
  EncodingChoice choice;
  EXPECT_EQ(ReadTail(Encoded(line, "EUC-JP-MS"), choice, kUtf8Locale), WithCrLf(line));
  EXPECT_EQ(choice.encoding, TextEncoding::EucJp);
}

// ---- Where the text judged starts and ends ----

class LongLineAcrossTheWindowStart : public testing::TestWithParam<const char*> {};

// The line across the window's start is far longer than a piece, and the window starts inside one
// of its characters (at an offset of 2 into one of three bytes, of 1 into one of two), its first
// piece ending inside one too: the choice looks at the lines after it.
TEST_P(LongLineAcrossTheWindowStart, DoesNotMisleadTheChoice) {
  const char* encoding = GetParam();
  const std::string rest = Repeat(Encoded("こんにちは\n", encoding), 200);
  const std::string file = Encoded(Repeat("こんにちは", 20000) + "\n", encoding) + rest;
  EncodingChoice choice;
  const std::string shown = ReadTail(file, choice, kUtf8Locale);
  EXPECT_EQ(choice.encoding, std::string(encoding) == "UTF-8"   ? TextEncoding::Utf8
                             : std::string(encoding) == "CP932" ? TextEncoding::Cp932
                                                                : TextEncoding::EucJp);
  EXPECT_TRUE(shown.ends_with(WithCrLf(Decoded(rest, encoding))));
  EXPECT_TRUE(shown == ModelTail(file, kUtf8Locale)) << FirstDifference(shown, ModelTail(file, kUtf8Locale));
}

INSTANTIATE_TEST_SUITE_P(EncodingChoice, LongLineAcrossTheWindowStart, testing::Values("UTF-8", "EUC-JP", "CP932"));

struct StopCase {
  const char* name;
  const char* encoding;
  std::string line;  // cut after the first byte of its first character that is not ASCII
  TextEncoding chosen;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class WriterStoppingInsideACharacter : public testing::TestWithParam<StopCase> {};

// The byte written so far could begin a character in more than one encoding: it decides nothing
// until the rest of it comes.
TEST_P(WriterStoppingInsideACharacter, DecidesNothingUntilTheCharacterIsWhole) {
  const std::string ascii = Repeat("2026-12-19 09:31:00 plain ascii\n", 100);
  const std::string line = Encoded(GetParam().line, GetParam().encoding);
  const auto high = std::find_if(line.begin(), line.end(), [](char byte) { return byte < 0; });
  const size_t cut = static_cast<size_t>(high - line.begin()) + 1;
  EncodingChoice choice;
  ReadTail(ascii + line.substr(0, cut), choice, kUtf8Locale);
  EXPECT_EQ(choice.encoding, TextEncoding::Undecided);
  const std::string shown = ReadTail(ascii + line, choice, kUtf8Locale);
  EXPECT_EQ(choice.encoding, GetParam().chosen);
  EXPECT_TRUE(shown.ends_with(WithCrLf(GetParam().line)));
}

INSTANTIATE_TEST_SUITE_P(EncodingChoice, WriterStoppingInsideACharacter,
                         testing::Values(StopCase{"HalfWidthKatakanaInCp932", "CP932", "ﾃｽﾄ ｼﾞｭﾝﾋﾞ ｶﾝﾘｮｳ\n",
                                                  TextEncoding::Cp932},
                                         StopCase{"KanjiInEucJp", "EUC-JP", "日本語のログです\n", TextEncoding::EucJp},
                                         StopCase{"KanjiInCp932", "CP932", "日本語のログです\n", TextEncoding::Cp932}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Holding the choice, and making it again ----

// "宛" alone, in EUC-JP, reads a little better as two of CP932's half-width katakana.
const std::string kAmbiguousEucJpLine = Encoded("宛\n", "EUC-JP");
const std::string kEucJpLines = Encoded("2026-12-19 09:31:00 処理を開始しました。\n", "EUC-JP");

struct GrowthCase {
  const char* name;
  std::string first;    // what the file holds at the first read
  TextEncoding chosen;  // what that chooses
  std::string added;    // what it gains before the next
};
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class GrowingEucJpLog : public testing::TestWithParam<GrowthCase> {};

// A line that reads about as well either way does not flip the view. A choice made wrongly from
// too little text is made again from the whole text shown once new lines plainly say otherwise,
// and the view shows it all decoded anew.
TEST_P(GrowingEucJpLog, EndsInEucJp) {
  std::string file = GetParam().first;
  EncodingChoice choice;
  ReadTail(file, choice, kUtf8Locale);
  ASSERT_EQ(choice.encoding, GetParam().chosen);
  file += GetParam().added;
  EXPECT_EQ(ReadTail(file, choice, kUtf8Locale), WithCrLf(Decoded(file, "EUC-JP")));
  EXPECT_EQ(choice.encoding, TextEncoding::EucJp);
}

INSTANTIATE_TEST_SUITE_P(EncodingChoice, GrowingEucJpLog,
                         testing::Values(GrowthCase{"HoldsOnALineThatReadsAboutAsWellEitherWay", kEucJpLines,
                                                    TextEncoding::EucJp, kAmbiguousEucJpLine},
                                         GrowthCase{"IsMadeAgainWhenNewTextIsClearlyInAnother", kAmbiguousEucJpLine,
                                                    TextEncoding::Cp932, kEucJpLines}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut short and written anew within one tick: its first bytes changed, so the choice
// starts over, also where a byte-order mark made it.
TEST(EncodingChoice, FileWrittenAnewIsChosenAnew) {
  EncodingChoice choice;
  ReadTail("\xFF\xFE" + Encoded("ログ\n", "UTF-16LE"), choice, kUtf8Locale);
  ASSERT_EQ(choice.encoding, TextEncoding::Utf16Le);
  const std::string rewritten = "2026-12-19 こんにちは\n";
  EXPECT_EQ(ReadTail(rewritten, choice, kUtf8Locale), WithCrLf(rewritten));
  EXPECT_EQ(choice.encoding, TextEncoding::Utf8);

  // A text that explains nothing either way: only a choice made anew gives it to the locale.
  ReadTail(Repeat(Encoded("処理を開始しました\n", "CP932"), 10), choice, kEucJpLocale);
  ASSERT_EQ(choice.encoding, TextEncoding::Cp932);
  ReadTail("\xFF\n", choice, kEucJpLocale);
  EXPECT_EQ(choice.encoding, TextEncoding::EucJp);
}

}  // namespace
