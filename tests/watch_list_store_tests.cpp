// The watch list store over a settings file: entry keys, the end marker, no key removed, stored
// values kept whole by every save, and every load reading the file anew.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/profile_file.h"
#include "support/temp_dir.h"
#include "watch_list_profile.h"

namespace {

using Paths = std::vector<std::string>;

class WatchListStore : public ::testing::Test {
 protected:
  std::string SettingsBytes() const { return ReadBytes(m_path); }
  void WriteSettings(const std::string& bytes) const { WriteBytes(m_path, bytes); }

  TempDir m_dir;
  const std::string m_path = m_dir / "lvane.INI";
  ProfileFile m_settings{m_path};
};

TEST(EntryKey, HasAtLeastThreeDigits) {
  EXPECT_EQ(EntryKey(0), "FILE000");
  EXPECT_EQ(EntryKey(42), "FILE042");
  EXPECT_EQ(EntryKey(1000), "FILE1000");
}

struct LoadRow {
  const char* name;
  std::string settings;
  Paths expected;
};

void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }

const std::string kLong = "/" + std::string(1100, 'l');
const std::string kLongest = "/" + std::string(kMaxLoadedPathBytes - 1, 'f');

const LoadRow kLoads[] = {
    {"NoFile", "", {}},
    {"EmptySection", "[LVANE_FILES]\n", {}},
    {"OtherSectionOnly", "[OTHER]\nFILE000=/x\n", {}},
    {"MissingKeyEndsTheList", "[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nFILE003=/d\n", {"/a", "/b"}},
    {"EndMarkerEndsTheList", "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nFILE002=/c\n", {"/a"}},
    {"MarkerInOtherCaseIsAPath", "[LVANE_FILES]\nFILE000=__pumeof___\nFILE001=/b\n", {"__pumeof___", "/b"}},
    {"EmptyValueIsAnEmptyPath", "[LVANE_FILES]\nFILE000=\nFILE001=/b\n", {"", "/b"}},
    {"NamesIgnoreCase", "[lvane_files]\nfile000=/a\nFile001=/b\n", {"/a", "/b"}},
    {"TooLongPathIsLeftOut", "[LVANE_FILES]\nFILE000=" + kLong + "\nFILE001=/b\n", {"/b"}},
    {"LongestPathIsLoaded", "[LVANE_FILES]\nFILE000=" + kLongest + "\n", {kLongest}},
    {"StoredOrderIsKept", "[LVANE_FILES]\nFILE000=/z\nFILE001=/A\nFILE002=/m\n", {"/z", "/A", "/m"}},
};

class Load : public WatchListStore, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(Load, GivesTheStoredPathsInEntryOrder) {
  if (!GetParam().settings.empty()) WriteSettings(GetParam().settings);
  EXPECT_EQ(LoadWatchList(m_settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, Load, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchListStore, EntryOneThousandRoundTrips) {
  std::string settings = "[LVANE_FILES]\n";
  for (int n = 0; n <= 1000; ++n) settings += EntryKey(n) + "=/p" + std::to_string(n) + "\n";
  WriteSettings(settings);
  const Paths paths = LoadWatchList(m_settings);
  ASSERT_EQ(paths.size(), 1001u);
  EXPECT_EQ(paths.back(), "/p1000");
}

TEST_F(WatchListStore, SavingFewerPathsLeavesTheOldKeysBehind) {
  EXPECT_TRUE(SaveWatchList(m_settings, {"/a", "/b", "/c"}));
  EXPECT_TRUE(SaveWatchList(m_settings, {"/a", "/b"}));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nFILE002=__PUMEOF___\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/a", "/b"}));
  EXPECT_TRUE(SaveWatchList(m_settings, {}));
  EXPECT_EQ(SettingsBytes(),
            "[LVANE_FILES]\nFILE000=__PUMEOF___\nFILE001=/b\nFILE002=__PUMEOF___\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(m_settings), Paths{});
}

TEST_F(WatchListStore, AppendsOverwriteTheMarkerAndKeepOtherSections) {
  WriteSettings("; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/a\n");
  EXPECT_TRUE(AppendWatchList(m_settings, 1, "/b"));
  EXPECT_TRUE(AppendWatchList(m_settings, 2, "/c"));
  EXPECT_EQ(SettingsBytes(),
            "; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nCUR_FILE=/a\n"
            "FILE002=/c\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/a", "/b", "/c"}));
  EXPECT_EQ(StoredEntryCount(m_settings), 3);
}

TEST_F(WatchListStore, SaveCurFileWritesOnlyThatKey) {
  EXPECT_TRUE(SaveWatchList(m_settings, {"/a"}));
  EXPECT_TRUE(SaveCurFile(m_settings, "/a"));
  EXPECT_TRUE(SaveCurFile(m_settings, "/b b"));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/b b\n");
  EXPECT_EQ(StoredCurFile(m_settings), "/b b");
}

struct CurFileRow {
  const char* name;
  std::string settings;
  std::string expected;
};

void PrintTo(const CurFileRow& row, std::ostream* out) { *out << row.name; }

const CurFileRow kCurFiles[] = {
    {"Missing", "[LVANE_FILES]\nFILE000=/a\n", ""},
    {"Empty", "[LVANE_FILES]\nCUR_FILE=\n", ""},
    {"KeptInItsOwnCase", "[lvane_files]\ncur_file=/Logs/A.log\n", "/Logs/A.log"},
    {"LongestIsRead", "[LVANE_FILES]\nCUR_FILE=" + kLongest + "\n", kLongest},
    {"TooLongIsNone", "[LVANE_FILES]\nCUR_FILE=" + kLong + "\n", ""},
};

class CurFile : public WatchListStore, public ::testing::WithParamInterface<CurFileRow> {};

TEST_P(CurFile, IsTheStoredPathWhenItCanBeLoaded) {
  WriteSettings(GetParam().settings);
  EXPECT_EQ(StoredCurFile(m_settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, CurFile, ::testing::ValuesIn(kCurFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchListStore, EveryLoadReadsTheFileAnew) {
  EXPECT_TRUE(SaveWatchList(m_settings, {"/a"}));
  EXPECT_EQ(LoadWatchList(m_settings), Paths{"/a"});
  // Another instance rewrites the file between two loads.
  WriteSettings("[LVANE_FILES]\nFILE000=/x\nFILE001=/y\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/x", "/y"}));
}

TEST_F(WatchListStore, SavingKeepsPathsTooLongToLoadAfterTheListedOnes) {
  const std::string alsoLong = "/" + std::string(4000, 'm');
  WriteSettings("[LVANE_FILES]\nFILE000=" + kLong + "\nFILE001=/a\nFILE002=" + alsoLong +
                "\nFILE003=__PUMEOF___\nFILE004=" + kLong + "\n");
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b", "/c"}));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/b\nFILE001=/c\nFILE002=" + kLong + "\nFILE003=" + alsoLong +
                                 "\nFILE004=__PUMEOF___\n")
      << "the entry behind the end marker is not the list's and is overwritten like any";
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/b", "/c"}));
  EXPECT_EQ(StoredEntryCount(m_settings), 4);
}

// A read for use gives a value's first 4095 bytes; a save carries the whole value, so saving
// never changes what the user stored.
TEST_F(WatchListStore, SavingKeepsAStoredValueLongerThanAReadGivesByteForByte) {
  const std::string huge = "/" + std::string(70000, 'h') + "/end.log";
  const std::string quoted = "  " + std::string(5000, 'q') + "  ";
  WriteSettings("[LVANE_FILES]\nFILE000=/a\nFILE001=" + huge + "\nFILE002=\"" + quoted + "\"\n");
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b"}));
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b", "/c"}));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/b\nFILE001=/c\nFILE002=" + huge + "\nFILE003=\"" + quoted +
                                 "\"\nFILE004=__PUMEOF___\n");
  EXPECT_EQ(m_settings.GetWholeString(kWatchListSection, "FILE003", ""), quoted);
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/b", "/c"}));
}

TEST_F(WatchListStore, StoredEntryCountCountsPathsTooLongToLoad) {
  WriteSettings("[LVANE_FILES]\nFILE000=/a\nFILE001=" + kLong + "\nFILE002=/c\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/a", "/c"}));
  EXPECT_EQ(StoredEntryCount(m_settings), 3);
}

// A write that cannot be stored so that it reads back is not made: nothing of the file changes.
TEST_F(WatchListStore, WritesOfAPathWithALineBreakAreRefusedWhole) {
  const std::string before = "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/a\n";
  WriteSettings(before);
  EXPECT_FALSE(SaveWatchList(m_settings, {"/b", "/c\nFILE000=/x"}));
  EXPECT_FALSE(AppendWatchList(m_settings, 1, "/c\r"));
  EXPECT_FALSE(SaveCurFile(m_settings, std::string("/c\0d", 4)));
  EXPECT_EQ(SettingsBytes(), before);
}

}  // namespace
