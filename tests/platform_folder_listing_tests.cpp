// What the file dialog lists of a folder, how it matches and resolves typed names, and the texts
// of its columns.
#include "folder_listing.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_columns.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

namespace {

// Generic, because the suites here have different row types. Googletest takes the result as part
// of the test's name, so each row's name must be unique in its suite and made of letters, digits
// and underscores.
constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };

TEST(ListFolder, GivesEveryNameAsBytesFoldersFirstThenByNameIgnoringCase) {
  TempDir folder;
  // Neither name is valid UTF-8, so a listing that converted names on the way would not give these
  // bytes back.
  const std::string shiftJis = "\x83\x8D\x83O.log", eucJp = "\xA5\xED\xA5\xB0.log";
  for (const std::string& name : {std::string("b.log"), std::string("A.log"), shiftJis, eucJp})
    WriteBytes(folder / name, "12345");
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::create_directory(folder.path() / "Other");
  // Link targets are relative to the folder that holds the link. The first leads to a folder and
  // must be listed as one; the second leads nowhere and must still be listed, with a status, among
  // the files.
  std::filesystem::create_directory_symlink("sub", folder.path() / "to-sub");
  std::filesystem::create_symlink("missing", folder.path() / "dangling");

  const std::optional<std::vector<FolderEntry>> entries = ListFolder(folder.path().string());
  ASSERT_TRUE(entries);
  std::vector<std::string> names;
  for (const FolderEntry& entry : *entries) {
    names.push_back(entry.name);
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(entry.hasStatus);
    EXPECT_EQ(entry.isFolder, entry.name == "sub" || entry.name == "Other" || entry.name == "to-sub");
    if (entry.name.ends_with(".log")) {
      EXPECT_EQ(entry.size, 5u);
    }
  }
  // The link to a folder sorts with the folders. The last two names come after the ASCII ones by
  // their first bytes, 0x83 and then 0xA5.
  EXPECT_EQ(names, (std::vector<std::string>{"Other", "sub", "to-sub", "A.log", "b.log", "dangling", shiftJis, eucJp}));
}

TEST(ListFolder, GivesNothingForAFolderThatCannotBeRead) {
  TempDir folder;
  WriteBytes(folder / "file", "");
  // This tests whether there is a value at all: an empty list would fail here, so a caller can
  // tell an unreadable folder from an empty one.
  EXPECT_FALSE(ListFolder(folder / "missing"));
  EXPECT_FALSE(ListFolder(folder / "file"));
}

struct PatternCase {
  const char* name;
  const char* pattern;
  std::string fileName;
  bool matches;
};

class FileNamePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FileNamePattern, MatchesNamesAsFileListsDo) {
  EXPECT_EQ(MatchesFileNamePattern(GetParam().pattern, GetParam().fileName), GetParam().matches);
}

// In StarBacktracks the star first takes nothing: "a" fits, but "b" meets the second "a". The star
// then takes one character and "ab" fits the rest. The question mark has to take all three UTF-8
// bytes of ぬ as one character, yet must not stretch over the two letters of "ab".
INSTANTIATE_TEST_SUITE_P(MatchesFileNamePattern, FileNamePattern,
                         ::testing::Values(PatternCase{"StarDotStarWithoutADot", "*.*", "noext", true},
                                           PatternCase{"Extension", "*.log", "a.log", true},
                                           PatternCase{"ExtensionInCapitals", "*.LOG", "a.log", true},
                                           PatternCase{"OtherExtension", "*.log", "a.txt", false},
                                           PatternCase{"ExtensionNotAtTheEnd", "*.log", "a.log.1", false},
                                           PatternCase{"StarTakesALongRun", "*.log*", "a.log.log.1", true},
                                           PatternCase{"StarInTheMiddle", "a*z.log", "abcz.log", true},
                                           PatternCase{"StarBacktracks", "*ab", "aab", true},
                                           PatternCase{"QuestionMarkIsOneUtf8Character", "?.log", "ぬ.log", true},
                                           PatternCase{"QuestionMarkIsNotTwo", "?.log", "ab.log", false},
                                           PatternCase{"ShiftJisName", "*.log", "\x83\x8D\x83O.log", true},
                                           PatternCase{"EmptyName", "*", "", true},
                                           PatternCase{"EmptyPattern", "", "a", false}),
                         RowName);

struct TypedPathCase {
  const char* name;
  const char* typed;
  const char* path;
};

class TypedPath : public ::testing::TestWithParam<TypedPathCase> {};

TEST_P(TypedPath, IsResolvedAgainstTheFolder) {
  // The folder is the same for each row and need not exist. For "../b/c.log" the ".." removes
  // "app", which leaves "/logs", and "b/c.log" is added to that; a ".." at the root stays at the
  // root.
  EXPECT_EQ(ResolveTypedPath("/logs/app", GetParam().typed), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(ResolveTypedPath, TypedPath,
                         ::testing::Values(TypedPathCase{"Name", "a.log", "/logs/app/a.log"},
                                           TypedPathCase{"Absolute", "/var/log/syslog", "/var/log/syslog"},
                                           TypedPathCase{"Up", "..", "/logs"},
                                           TypedPathCase{"UpAndDown", "../b/c.log", "/logs/b/c.log"},
                                           TypedPathCase{"TrailingSlash", "sub/", "/logs/app/sub"},
                                           TypedPathCase{"DoubledSlashAndDot", "./sub//a.log", "/logs/app/sub/a.log"},
                                           TypedPathCase{"AboveTheRoot", "/../..", "/"}),
                         RowName);

TEST(PathParts, AreTheFolderTheLastPartAndItsExtension) {
  EXPECT_EQ(ParentFolder("/logs/a.log"), "/logs");
  EXPECT_EQ(ParentFolder("/a.log"), "/");
  // The root is its own parent, so going up repeatedly ends there.
  EXPECT_EQ(ParentFolder("/"), "/");
  EXPECT_EQ(LastPart("/logs/a.log"), "a.log");
  EXPECT_EQ(FileExtension("a.tar.gz"), "gz");
  EXPECT_EQ(FileExtension("noext"), "");
  // A dot at the very start begins a name, not an extension, and a dot at the very end leaves an
  // empty one.
  EXPECT_EQ(FileExtension(".bashrc"), "") << "a hidden name";
  EXPECT_EQ(FileExtension("trailing."), "");
}

TEST(FileColumns, SizeIsInWholeKilobytesRoundedUp) {
  // One byte over a full kilobyte counts as another, so 1025 gives 2. The last row is 5 * 1024 *
  // 1024 KB; its ULL suffix matters because 5 << 30 does not fit in a 32-bit int.
  const std::pair<std::uint64_t, const char*> rows[] = {{0, "0 KB"},
                                                        {1, "1 KB"},
                                                        {1024, "1 KB"},
                                                        {1025, "2 KB"},
                                                        {999 * 1024, "999 KB"},
                                                        {1000 * 1024, "1,000 KB"},
                                                        {5ULL << 30, "5,242,880 KB"}};
  for (const auto& [size, text] : rows) EXPECT_EQ(FileSizeText(size), text) << size;
}

TEST(FileColumns, TypeIsFolderFileOrTheExtensionInCapitals) {
  // Being a folder wins over an extension, as "logs.d" shows. The last row's extension is in
  // Shift-JIS bytes, but its column text must come out as UTF-8, equal to that of the row before
  // it.
  const std::pair<FolderEntry, const char*> rows[] = {{{"logs.d", true}, "フォルダー"},
                                                      {{"noext", false}, "ファイル"},
                                                      {{"a.log", false}, "LOG ファイル"},
                                                      {{"b.Tar.gz", false}, "GZ ファイル"},
                                                      {{".hidden", false}, "ファイル"},
                                                      {{"c.ログ", false}, "ログ ファイル"},
                                                      {{"d.\x83\x8D\x83O", false}, "ログ ファイル"}};
  for (const auto& [entry, text] : rows) EXPECT_EQ(FileTypeText(entry), text) << entry.name;
}

TEST(FileColumns, TimeIsLocalYearFirst) {
  // POSIX zone strings count westwards, so "JST-9" is nine hours ahead of UTC and 09:31 becomes
  // 18:31. Time 0 is shown as a date like any other, not left blank.
  const ScopedTimeZone zone("JST-9");
  EXPECT_EQ(FileTimeText(1797672660), "2026/12/19 18:31");  // 09:31 UTC
  EXPECT_EQ(FileTimeText(0), "1970/01/01 09:00");
}

}  // namespace
