// The watch list store over the settings file: entry keys, the end marker, no key removed, and
// every load reading the file anew.
#include <string>
#include <vector>

#include "tests/support/program_test.h"
#include "watchlist/watch_list_store.h"

namespace {

class WatchListStore : public ProgramTest {};

using Paths = std::vector<std::string>;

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

const std::string kLong = "/" + std::string(1100, 'l');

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
    {"StoredOrderIsKept", "[LVANE_FILES]\nFILE000=/z\nFILE001=/A\nFILE002=/m\n", {"/z", "/A", "/m"}},
};

class Load : public WatchListStore, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(Load, GivesTheStoredPathsInEntryOrder) {
  if (!GetParam().settings.empty()) WriteSettings(GetParam().settings);
  EXPECT_EQ(LoadWatchList(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, Load, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchListStore, EntryOneThousandRoundTrips) {
  std::string settings = "[LVANE_FILES]\n";
  for (int n = 0; n <= 1000; ++n) settings += EntryKey(n) + "=/p" + std::to_string(n) + "\n";
  WriteSettings(settings);
  const Paths paths = LoadWatchList();
  ASSERT_EQ(paths.size(), 1001u);
  EXPECT_EQ(paths.back(), "/p1000");
}

TEST_F(WatchListStore, SavingFewerPathsLeavesTheOldKeysBehind) {
  SaveWatchList({"/a", "/b", "/c"});
  SaveWatchList({"/a", "/b"});
  EXPECT_EQ(SettingsBytes(),
            "[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nFILE002=__PUMEOF___\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(), (Paths{"/a", "/b"}));
  SaveWatchList({});
  EXPECT_EQ(SettingsBytes(),
            "[LVANE_FILES]\nFILE000=__PUMEOF___\nFILE001=/b\nFILE002=__PUMEOF___\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(), Paths{});
}

TEST_F(WatchListStore, AppendsOverwriteTheMarkerAndKeepOtherSections) {
  WriteSettings("; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/a\n");
  AppendWatchList(1, "/b");
  AppendWatchList(2, "/c");
  EXPECT_EQ(SettingsBytes(), "; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nCUR_FILE=/a\n"
                             "FILE002=/c\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(), (Paths{"/a", "/b", "/c"}));
  EXPECT_EQ(StoredEntryCount(), 3);
}

TEST_F(WatchListStore, SaveCurFileWritesOnlyThatKey) {
  SaveWatchList({"/a"});
  SaveCurFile("/a");
  SaveCurFile("/b b");
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/b b\n");
}

TEST_F(WatchListStore, EveryLoadReadsTheFileAnew) {
  SaveWatchList({"/a"});
  EXPECT_EQ(LoadWatchList(), Paths{"/a"});
  // Another instance rewrites the file between two loads.
  WriteSettings("[LVANE_FILES]\nFILE000=/x\nFILE001=/y\n");
  EXPECT_EQ(LoadWatchList(), (Paths{"/x", "/y"}));
}

TEST_F(WatchListStore, SavingKeepsPathsTooLongToLoadAfterTheListedOnes) {
  const std::string alsoLong = "/" + std::string(4000, 'm');
  WriteSettings("[LVANE_FILES]\nFILE000=" + kLong + "\nFILE001=/a\nFILE002=" + alsoLong +
                "\nFILE003=__PUMEOF___\nFILE004=" + kLong + "\n");
  SaveWatchList({"/b", "/c"});
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/b\nFILE001=/c\nFILE002=" + kLong + "\nFILE003=" + alsoLong +
                                 "\nFILE004=__PUMEOF___\n")
      << "the entry behind the end marker is not the list's and is overwritten like any";
  EXPECT_EQ(LoadWatchList(), (Paths{"/b", "/c"}));
  EXPECT_EQ(StoredEntryCount(), 4);
}

TEST_F(WatchListStore, StoredEntryCountCountsPathsTooLongToLoad) {
  WriteSettings("[LVANE_FILES]\nFILE000=/a\nFILE001=" + kLong + "\nFILE002=/c\n");
  EXPECT_EQ(LoadWatchList(), (Paths{"/a", "/c"}));
  EXPECT_EQ(StoredEntryCount(), 3);
}

}  // namespace
