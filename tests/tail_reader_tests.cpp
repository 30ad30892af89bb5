// The tail snapshot, the change test and the window title, with no window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_status.h"
#include "snapshot_text.h"
#include "support/encoded_text.h"
#include "support/memory_source.h"
#include "support/repeat.h"
#include "support/shown_text.h"
#include "support/tail_reference.h"
#include "support/temp_dir.h"
#include "tail_reader.h"
#include "text_encoding.h"
#include "title.h"

namespace {

using namespace std::string_literals;

// Plain lines of 100 bytes (numbered, no CR, NUL or 0x1A), the last one shortened so that the
// whole is exactly `bytes` long and ends with a line feed.
std::string Filler(size_t bytes) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n) {
    std::string line = "line " + std::to_string(n);
    line.resize(99, '.');
    line += '\n';
    size_t left = bytes - text.size();
    if (line.size() > left) line = std::string(left - 1, '.') + '\n';
    text += line;
  }
  return text;
}

// The longest end of a shown text, made of whole lines, that takes at most `room` bytes.
std::string LastLinesWithin(const std::string& shown, size_t room) {
  size_t start = 0;
  while (shown.size() - start > room) start = shown.find('\n', start) + 1;
  return shown.substr(start);
}

// Writes a file of the given bytes in dir and gives its path.
std::string WriteIn(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir / name;
  WriteBytes(path, bytes);
  return path;
}

// The snapshot as the window takes it, in the full text buffer.
std::string Snapshot(const std::string& path, size_t bufferSize = kTextBufferBytes) {
  std::vector<char> buffer(bufferSize);
  size_t length = ReadTailSnapshot(path.c_str(), buffer.data(), bufferSize);
  EXPECT_LT(length, bufferSize);
  EXPECT_EQ(buffer[length], '\0');
  return std::string(buffer.data(), length);
}

// ---- Snapshot of file bytes ----

struct SnapshotCase {
  const char* name;
  std::string file;
  std::string shown;
};
void PrintTo(const SnapshotCase& c, std::ostream* os) { *os << c.name; }

const std::string kLine4090(4090, 'a');
const std::string kLine4091(4091, 'a');
const std::string kFiller(Filler(102400 - 6));  // after a 6-byte line, a window's worth

const SnapshotCase kSnapshotCases[] = {
    {"EmptyFile", "", ""},
    {"LfLines", "one\ntwo\n", "one\r\ntwo\r\n"},
    {"CrLfLines", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
    {"LastLineWithoutLf", "one\ntwo", "one\r\ntwo\r\n"},
    {"LoneCrStaysInLine", "a\rb\n", "a\rb\r\n"},
    {"LoneCrAsLastByte", "a\r", "a\r\r\n"},
    {"CrBeforeCrLf", "a\r\r\nb\n", "a\r\r\nb\r\n"},
    {"EndOfTextByteEndsText", "one\ntw\x1Ao\nthree\n", "one\r\ntw\r\n"},
    {"CrBeforeEndOfTextByte", "a\r\x1A\n", "a\r\r\n"},
    {"NulCutsItsPiece", "ab\0cd\nef\n"s, "ab\r\nef\r\n"},
    {"PieceStartingWithNulIsEmpty", "\0x\ny\n"s, "\r\ny\r\n"},
    {"NulRunAfterLfGivesThreeEmptyLines", "a\n" + std::string(10000, '\0'), "a\r\n" + Repeat("\r\n", 3)},
    {"Line4090IsOneLine", kLine4090 + "\nb\n", kLine4090 + "\r\nb\r\n"},
    {"Line4091IsFollowedByEmptyLine", kLine4091 + "\n", kLine4091 + "\r\n\r\n"},
    {"Line5000IsCutAt4091", std::string(5000, 'a') + "\n", kLine4091 + "\r\n" + std::string(909, 'a') + "\r\n"},
    {"CrLfAsPieceLimitCharacter", kLine4090 + "\r\nb\n", kLine4090 + "\r\nb\r\n"},
    {"CrLfAfterFullPiece", kLine4091 + "\r\nb\n", kLine4091 + "\r\n\r\nb\r\n"},
    // CR at every even offset, then at every odd one: some CR LF falls across any read chunk.
    {"CrLfAcrossReadChunksEven", Repeat("\r\n", 51000), Repeat("\r\n", 51000)},
    {"CrLfAcrossReadChunksOdd", "a" + Repeat("\r\n", 51000), "a" + Repeat("\r\n", 51000)},
    {"Exactly102400BytesShowsFirstLine", "first\n" + kFiller, WithCrLf("first\n" + kFiller)},
    {"Size102401DropsFirstLine", "Xfirst\n" + kFiller, WithCrLf(kFiller)},
    {"WholeFirstLineAfterSeekIsDropped", "head\nwhole\n" + kFiller, WithCrLf(kFiller)},
    // The window starts at the LF of a CR LF, then at its CR: either way only it is dropped.
    {"SeekBetweenCrAndLf", "head\r\nwhole\n" + Filler(102400 - 7), WithCrLf("whole\n" + Filler(102400 - 7))},
    {"SeekOntoCrOfCrLf", "head\r\nwhole\n" + Filler(102400 - 8), WithCrLf("whole\n" + Filler(102400 - 8))},
    {"FirstLfBeyondPieceLimitAfterSeek", "head\n" + std::string(5000, 'y') + "\n" + Filler(102400 - 5001),
     std::string(909, 'y') + "\r\n" + WithCrLf(Filler(102400 - 5001))},
    {"LfRightAfterDroppedPieceGivesEmptyLine", "head\n" + std::string(4091, 'y') + "\n" + Filler(102400 - 4092),
     "\r\n" + WithCrLf(Filler(102400 - 4092))},
};

class SnapshotOfFile : public testing::TestWithParam<SnapshotCase> {};

TEST_P(SnapshotOfFile, ShowsTheTextAsTheWindowDoes) {
  TempDir dir;
  std::string shown = Snapshot(WriteIn(dir, "f.log", GetParam().file));
  EXPECT_TRUE(shown == GetParam().shown) << FirstDifference(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(TailReader, SnapshotOfFile, testing::ValuesIn(kSnapshotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TailReader, FileThatCannotBeOpenedShowsMissingText) {
  TempDir dir;
  EXPECT_EQ(Snapshot((dir / "absent.log")), kMissingFileText);
  EXPECT_EQ(Snapshot(""), kMissingFileText);
  EXPECT_EQ(Snapshot((dir / "")), kMissingFileText);  // a directory is not a file to show
}

TEST(TailReader, ShowsTrueTailOfSparseFileBeyond4GiB) {
  TempDir dir;
  std::string path = (dir / "big.log");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const off_t hole = off_t{4} << 30;
  const std::string end = "\nfirst\nsecond\n";
  if (ftruncate(fd, hole) != 0) {
    close(fd);
    GTEST_SKIP() << "no room for a sparse 4 GiB file here";
  }
  ASSERT_EQ(pwrite(fd, end.data(), end.size(), hole), static_cast<ssize_t>(end.size()));
  close(fd);

  EXPECT_EQ(QueryFileStatus(path.c_str()).size, hole + static_cast<off_t>(end.size()));
  // The window holds 102386 NULs and the end. After the dropped first piece of 4091 NULs,
  // 98295 NULs and the line feed make 25 pieces that show as empty lines.
  EXPECT_EQ(Snapshot(path), Repeat("\r\n", 25) + "first\r\nsecond\r\n");
}

// ---- Text that does not fit the buffer ----

struct SmallBufferCase {
  std::string file;
  size_t bufferSize;
  std::string shown;
};
void PrintTo(const SmallBufferCase& c, std::ostream* os) { *os << "buffer of " << c.bufferSize; }

class SnapshotInSmallBuffer : public testing::TestWithParam<SmallBufferCase> {};

TEST_P(SnapshotInSmallBuffer, KeepsLastWholeLinesAndStaysInside) {
  TempDir dir;
  std::string path = WriteIn(dir, "f.log", GetParam().file);
  const size_t size = GetParam().bufferSize;
  std::vector<char> buffer(size + 16, '#');
  size_t length = ReadTailSnapshot(path.c_str(), buffer.data(), size);
  EXPECT_EQ(std::string(buffer.data(), length), GetParam().shown);
  if (size > 0) {
    EXPECT_EQ(buffer[length], '\0');
  }
  EXPECT_EQ(std::string(buffer.begin() + size, buffer.end()), std::string(16, '#'));
}

INSTANTIATE_TEST_SUITE_P(TailReader, SnapshotInSmallBuffer,
                         testing::Values(SmallBufferCase{"one\ntwo\nthree\n", 0, ""},
                                         SmallBufferCase{"one\ntwo\nthree\n", 1, ""},
                                         SmallBufferCase{"one\ntwo\nthree\n", 7, ""},
                                         SmallBufferCase{"one\ntwo\nthree\n", 8, "three\r\n"},
                                         SmallBufferCase{"one\ntwo\nthree\n", 12, "three\r\n"},
                                         SmallBufferCase{"one\ntwo\nthree\n", 13, "two\r\nthree\r\n"},
                                         SmallBufferCase{"one\ntwo\nthree\n", 18, "one\r\ntwo\r\nthree\r\n"},
                                         SmallBufferCase{"abcdefgh\nxy\n", 6, "xy\r\n"}));

TEST(TailReader, KeepsLastWholeLinesForAnyBufferSize) {
  TempDir dir;
  std::string file;
  for (int n = 0; n < 400; ++n) file += std::string(n % 37, 'a' + n % 26) + "\n";
  std::string path = WriteIn(dir, "f.log", file);
  const std::string shown = WithCrLf(file);
  for (size_t size = 1; size < 400; ++size) {
    SCOPED_TRACE(size);
    std::string kept = Snapshot(path, size);
    EXPECT_TRUE(kept == LastLinesWithin(shown, size - 1)) << FirstDifference(kept, shown);
  }
}

// Decoded text goes straight into the buffer while it has room to spare, and through a staging
// buffer once it has not: the sizes make that switch come early, late, never, and before the
// text turns round in the buffer.
TEST(TailReader, DecodedTextKeepsLastWholeLinesWhereverTheBufferRunsShort) {
  TempDir dir;
  std::string utf8;
  for (int n = 0; utf8.size() < 56000; ++n) utf8 += "2026-12-18 09:00 [情報] 要求 " + std::to_string(n) + " ①を記録\n";
  const std::string path = WriteIn(dir, "f.log", Encoded(utf8, "CP932"));
  const std::string shown = WithCrLf(utf8);
  for (const size_t size :
       {size_t{1000}, size_t{17000}, size_t{33000}, shown.size() - 100, shown.size() + 1000, shown.size() + 20000}) {
    SCOPED_TRACE(size);
    const std::string kept = Snapshot(path, size);
    EXPECT_TRUE(kept == LastLinesWithin(shown, size - 1)) << FirstDifference(kept, shown);
  }
}

// A file of the system that reports no size is read whole from its start.
TEST(TailReader, FileOfNoSizeIsReadFromItsStart) {
  const char* path = "/proc/self/status";
  ASSERT_EQ(QueryFileStatus(path).size, 0);
  const std::string shown = Snapshot(path);
  EXPECT_EQ(shown.find("Name:"), 0u) << shown;
  EXPECT_NE(shown.find("nonvoluntary_ctxt_switches:"), std::string::npos) << shown;
}

// ---- Reads that give a few bytes each ----

// The reader's chunk is then refilled again and again, so that lines, CR LF pairs, characters
// and the look at whether the text is UTF-8 fall across refills; the snapshot is still the one
// the reading rules give, as it is when the whole file comes in one read.
struct ShortReadCase {
  const char* name;
  std::string file;
  TextEncoding encoding = TextEncoding::Undecided;  // as kept for the file
};
void PrintTo(const ShortReadCase& c, std::ostream* os) { *os << c.name; }

class SnapshotInShortReads : public testing::TestWithParam<ShortReadCase> {};

TEST_P(SnapshotInShortReads, IsTheOneTheRulesGive) {
  const std::string& file = GetParam().file;
  std::vector<char> buffer(kTextBufferBytes);
  const int64_t start = 5;  // inside the first line, which is dropped
  const int64_t limit = static_cast<int64_t>(file.size() + buffer.size());
  EncodingChoice modelChoice{GetParam().encoding};
  const std::string expected = ReferenceTailSnapshot(file, start, limit, modelChoice, "UTF-8", buffer.size());
  for (const size_t mostPerRead : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{4093}, SIZE_MAX}) {
    SCOPED_TRACE(mostPerRead);
    MemorySource source(file, mostPerRead);
    EncodingChoice choice{GetParam().encoding};
    const size_t length = BuildSnapshot(source, start, limit, choice, "UTF-8", buffer.data(), buffer.size());
    const std::string got(buffer.data(), length);
    EXPECT_TRUE(got == expected) << FirstDifference(got, expected);
    EXPECT_EQ(choice.encoding, modelChoice.encoding);
  }
}

const std::string kJapaneseLine = "2026-12-18 09:00:00 [情報] 処理を開始しました\n";

// CP932 lines with what a quick way through plain lines must leave as the rules have it: half-
// width katakana, a tab, a lead byte before a space, at the line's end and at the text's end, a
// byte that is no character, CR LF and a lone CR, a NUL after a character and before katakana,
// and a line of a piece and more whose last character the piece's end would split.
const std::string kOddCp932Lines = Encoded("ﾛｸﾞ\tログ①㈱\n", "CP932") + "\x81 x\n\x82\n\x80\xA0\xFD\n" +
                                   Encoded("改行\r\n孤立\r残り\nヌル", "CP932") + "\0"s + Encoded("ｶ後\n", "CP932") +
                                   std::string(4090, 'x') + Encoded("長い\n", "CP932");
// A long first line whose dropped piece (from byte 5 on) ends after the first byte of 開, which
// then begins the next piece.
const std::string kDroppedPieceCut = std::string(4095, 'x') + "開始します\n" + kJapaneseLine;
// EUC-JP's own: half-width katakana, a character of three bytes and one cut short by a line feed.
const std::string kOddEucJpLines = Encoded("ﾛｸﾞ\tログ\n", "EUC-JP") + "\x8F\xB0\xA1\n\x8F\xB0\n\xA4\n";

INSTANTIATE_TEST_SUITE_P(
    TailReader, SnapshotInShortReads,
    testing::Values(ShortReadCase{"AsciiLines", Repeat("first line\nplain text\n", 300)},
                    ShortReadCase{"CrLfLines", Repeat("first line\r\nplain text\r\n", 300)},
                    ShortReadCase{"Utf8Lines", Repeat(kJapaneseLine, 300)},
                    ShortReadCase{"Utf8AfterAscii", Repeat("plain text\n", 500) + Repeat(kJapaneseLine, 3)},
                    ShortReadCase{"BadByteAfterAscii", Repeat("plain text\n", 500) + "bad \xE3\x81 byte\n"},
                    // The first read of 4093 bytes ends with the bad byte: the line feed after it
                    // comes with the next one.
                    ShortReadCase{"BadByteAtTheEndOfARead",
                                  Repeat("plain text\n", 372) + "abcde\xE3\n" + Repeat("plain text\n", 300)},
                    ShortReadCase{"Cp932AfterAscii", Repeat("plain text\n", 500) + Encoded(kJapaneseLine, "CP932")},
                    ShortReadCase{"Cp932Lines", Repeat(Encoded(kJapaneseLine, "CP932") + kOddCp932Lines, 40) + "\x83",
                                  TextEncoding::Cp932},
                    ShortReadCase{"EucJpLines", Repeat(Encoded(kJapaneseLine, "EUC-JP") + kOddEucJpLines, 200),
                                  TextEncoding::EucJp},
                    ShortReadCase{"LinesLongerThanAPiece", Repeat(std::string(4090, 'x') + "ログ\n", 3)},
                    ShortReadCase{"DroppedPieceCutInsideUtf8Character", kDroppedPieceCut},
                    ShortReadCase{"DroppedPieceCutInsideCp932Character", Encoded(kDroppedPieceCut, "CP932"),
                                  TextEncoding::Cp932},
                    ShortReadCase{"NulAndLoneCr", Repeat("a\0b\nc\rd\n"s, 300)},
                    ShortReadCase{"CrAtTheEnd", "first\nlast\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files that are not plain files ----

// Opened, a FIFO would hand over what waits in it for another reader.
TEST(TailReader, FifoIsNotOpenedAndShowsMissingText) {
  TempDir dir;
  std::string path = (dir / "pipe");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "hello\n", 6), 6);
  EXPECT_EQ(Snapshot(path), kMissingFileText);
  char waiting[8] = {};
  EXPECT_EQ(read(reader, waiting, sizeof waiting), 6);
  close(writer);
  close(reader);
}

// A device is not opened either: its open may do anything, and its bytes may never end.
TEST(TailReader, DeviceIsNotOpenedAndShowsMissingText) {
  for (const char* device : {"/dev/zero", "/dev/null", "/dev/tty"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(Snapshot(device), kMissingFileText);
  }
}

// ---- Change test ----

TEST(FileStatus, ReportsSizeAndSubSecondTime) {
  TempDir dir;
  std::string path = WriteIn(dir, "f.log", "12345");
  const timespec times[2] = {{0, UTIME_OMIT}, {1000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  FileStatus status = QueryFileStatus(path.c_str());
  EXPECT_EQ(status.size, 5);
  EXPECT_EQ(status.mtime, (FileTime{1000, 123456789}));
}

TEST(FileStatus, FailedCallReadsAsAllZero) {
  TempDir dir;
  for (const std::string& path : {(dir / "absent.log"), std::string()}) {
    FileStatus status = QueryFileStatus(path.c_str());
    EXPECT_EQ(status.size, 0);
    EXPECT_EQ(status.mtime, FileTime{});
  }
}

struct ChangeCase {
  const char* name;
  FileStatus status;
  FileTime lastMtime;
  int64_t lastSize;
  FileId lastId;
  bool stale;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTest, TellsWhenSnapshotIsStale) {
  const ChangeCase& c = GetParam();
  EXPECT_EQ(SnapshotIsStale(c.status, c.lastMtime, c.lastSize, c.lastId), c.stale);
}

constexpr FileId kFile{3, 70};

INSTANTIATE_TEST_SUITE_P(
    FileStatus, ChangeTest,
    testing::Values(ChangeCase{"Unchanged", {10, {100, 5}, kFile}, {100, 5}, 10, kFile, false},
                    ChangeCase{"SecondWriteInSameSecond", {10, {100, 6}, kFile}, {100, 5}, 10, kFile, true},
                    ChangeCase{"NewSecond", {10, {101, 5}, kFile}, {100, 5}, 10, kFile, true},
                    ChangeCase{"OlderCopy", {10, {99, 5}, kFile}, {100, 5}, 10, kFile, true},
                    ChangeCase{"SizeChangedTimeEqual", {11, {100, 5}, kFile}, {100, 5}, 10, kFile, true},
                    ChangeCase{"OtherFileWithEqualTimeAndSize", {10, {100, 5}, {3, 71}}, {100, 5}, 10, kFile, true},
                    ChangeCase{"OtherDeviceSameInode", {10, {100, 5}, {4, 70}}, {100, 5}, 10, kFile, true},
                    ChangeCase{"ResetForcesRead", {10, {100, 5}, kFile}, kNoSnapshotTime, 0, {}, true},
                    ChangeCase{"ResetForcesReadOfMissingFile", {}, kNoSnapshotTime, 0, {}, true},
                    ChangeCase{"MissingFileStaysMissing", {}, {}, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Window title ----

struct TitleCase {
  int64_t size;
  const char* curFile;
  const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "size " << c.size; }

class TitleOf : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleOf, ShowsSizeAndPath) {
  char title[1024];
  FormatTitle(title, sizeof title, kTitlePrefix, GetParam().size, GetParam().curFile);
  EXPECT_STREQ(title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    FormatTitle, TitleOf,
    testing::Values(TitleCase{0, "/var/log/a.log", "Lorvane  by ぬれほ - 0KB (0byte) - /var/log/a.log"},
                    TitleCase{1023, "a.log", "Lorvane  by ぬれほ - 0KB (1023byte) - a.log"},
                    TitleCase{1024, "a.log", "Lorvane  by ぬれほ - 1KB (1024byte) - a.log"},
                    TitleCase{102400, "a.log", "Lorvane  by ぬれほ - 100KB (102400byte) - a.log"},
                    TitleCase{5368709120, "a.log", "Lorvane  by ぬれほ - 5242880KB (5368709120byte) - a.log"},
                    TitleCase{0, "", "Lorvane  by ぬれほ - 0KB (0byte)  "},
                    TitleCase{5, "/logs/\x83\x8D\x83O.log", "Lorvane  by ぬれほ - 0KB (5byte) - /logs/ログ.log"},
                    TitleCase{5, "/logs/\x83\x8F\x83O.log", "Lorvane  by ぬれほ - 0KB (5byte) - /logs/ワグ.log"},
                    TitleCase{5, "/logs/a\xFF.log", "Lorvane  by ぬれほ - 0KB (5byte) - /logs/a\\xFF.log"},
                    TitleCase{5, "/logs/a\xFE.log", "Lorvane  by ぬれほ - 0KB (5byte) - /logs/a\\xFE.log"}));

struct CutCase {
  size_t outSize;
  const char* title;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << "cut at " << c.outSize; }

class TitleCut : public testing::TestWithParam<CutCase> {};

TEST_P(TitleCut, StopsBeforeBufferEndAndSplitCharacter) {
  const size_t size = GetParam().outSize;
  std::vector<char> out(size + 16, '#');
  FormatTitle(out.data(), size, kTitlePrefix, 0, "");
  if (size > 0) {
    EXPECT_STREQ(out.data(), GetParam().title);
  }
  EXPECT_EQ(std::string(out.begin() + size, out.end()), std::string(16, '#'));
}

// "ぬ" takes bytes 12 to 14 of the title.
INSTANTIATE_TEST_SUITE_P(FormatTitle, TitleCut,
                         testing::Values(CutCase{0, ""}, CutCase{1, ""}, CutCase{13, "Lorvane  by "},
                                         CutCase{14, "Lorvane  by "}, CutCase{15, "Lorvane  by "},
                                         CutCase{16, "Lorvane  by ぬ"}));

TEST(FormatTitle, LongPathIsCutAtCharacterBoundaryWithin1023Bytes) {
  const std::string path = Repeat("あ", 400);
  char full[2048];
  FormatTitle(full, sizeof full, kTitlePrefix, 0, path.c_str());
  for (size_t size : {1024, 1023, 1022}) {
    SCOPED_TRACE(size);
    char title[1024];
    FormatTitle(title, size, kTitlePrefix, 0, path.c_str());
    size_t length = strlen(title);
    EXPECT_GT(length + 3, size - 1);
    EXPECT_EQ(std::string(full, length), title);
    EXPECT_NE(static_cast<unsigned char>(full[length]) & 0xC0, 0x80);
  }
}

}  // namespace
