// The watch list store over a settings file: entry keys, the end marker, no key removed, stored
// values kept whole by every save, and every load reading the file anew.
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/profile_file.h"
#include "support/temp_dir.h"
#include "watch_list_profile.h"

namespace {

using namespace std::string_literals;
using Paths = std::vector<std::string>;

// googletest builds a new fixture object for each test, so no test sees settings another one left
// in these members.
class WatchListStore : public ::testing::Test {
 protected:
  // Goes round the store to the raw file, so a test compares what was written and not what the
  // store makes of it.
  std::string SettingsBytes() const { return ReadBytes(m_path); }
  void WriteSettings(const std::string& bytes) const { WriteBytes(m_path, bytes); }

  // Members are built in this order: the directory, the path inside it, then the profile opened on
  // that path. Reordering them would use a member before it is built.
  TempDir m_dir;
  const std::string m_path = m_dir / "lvane.INI";
  ProfileFile m_settings{m_path};
};

// Three digits is a minimum width, not a limit: 42 is padded to 042, while 1000 keeps its four
// digits.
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

// googletest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }

// 1101 bytes with the slash. It has to stay above kMaxLoadedPathBytes, or the rows that expect it
// to be left out would fail.
const std::string kLong = "/" + std::string(1100, 'l');
// The slash and kMaxLoadedPathBytes - 1 letters make exactly the longest path that still loads.
const std::string kLongest = "/" + std::string(kMaxLoadedPathBytes - 1, 'f');

// Must stay below kLong and kLongest, since objects in one file are initialised in order of
// definition. A row with a NUL inside needs the s suffix; a plain literal would end at the NUL.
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
    {"PathWithACrInsideIsLoaded", "[LVANE_FILES]\nFILE000=/a\rb\nFILE001=\"/c\r\"\n", {"/a\rb", "/c\r"}},
    {"PathHoldingANulIsLeftOut", "[LVANE_FILES]\nFILE000=/a\0b\nFILE001=/b\n"s, {"/b"}},
    {"StoredOrderIsKept", "[LVANE_FILES]\nFILE000=/z\nFILE001=/A\nFILE002=/m\n", {"/z", "/A", "/m"}},
};

class Load : public WatchListStore, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(Load, GivesTheStoredPathsInEntryOrder) {
  // Empty settings stand for a missing file: nothing is written, so NoFile loads from a path the
  // test has not filled.
  if (!GetParam().settings.empty()) WriteSettings(GetParam().settings);
  EXPECT_EQ(LoadWatchList(m_settings), GetParam().expected);
}

// The row's name ends the test's name, as in Settings/Load.GivesTheStoredPathsInEntryOrder/NoFile,
// so it must be unique in the table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Settings, Load, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// Crosses the change of key width: FILE999 is followed by FILE1000, and the list must not end
// there. Entries 0 to 1000 make 1001 paths.
TEST_F(WatchListStore, EntryOneThousandRoundTrips) {
  std::string settings = "[LVANE_FILES]\n";
  for (int n = 0; n <= 1000; ++n) settings += EntryKey(n) + "=/p" + std::to_string(n) + "\n";
  WriteSettings(settings);
  const Paths paths = LoadWatchList(m_settings);
  ASSERT_EQ(paths.size(), 1001u);
  EXPECT_EQ(paths.back(), "/p1000");
}

// The first save puts its marker at FILE003. The second writes one over /c at FILE002 and leaves
// the old one; saving no paths changes FILE000 alone, so /b stays behind it. Loading stops at the
// first marker, which keeps such leftovers out of the list.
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

// The first append turns the marker at FILE001 into /b where it stands and adds FILE002 at the
// section's end, behind CUR_FILE. The second turns that into /c and adds FILE003. List order thus
// follows the key numbers, not the order of lines.
TEST_F(WatchListStore, AppendsOverwriteTheMarkerAndKeepOtherSections) {
  WriteSettings("; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/a\n");
  EXPECT_TRUE(AppendWatchList(m_settings, {"/b"}));
  EXPECT_TRUE(AppendWatchList(m_settings, {"/c"}));
  EXPECT_EQ(SettingsBytes(),
            "; kept\n[OTHER]\nKEY=value\n[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nCUR_FILE=/a\n"
            "FILE002=/c\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/a", "/b", "/c"}));
}

struct AppendRow {
  const char* name;
  std::string settings;
  Paths appended;
  std::string expected;
};

void PrintTo(const AppendRow& row, std::ostream* out) { *out << row.name; }

// Numbered from what the file holds, never from what a caller counted: entries that do not load
// count too, and a path the file holds already is not stored again.
const AppendRow kAppends[] = {
    {"SeveralInOneWrite",
     "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\n",
     {"/b", "/c"},
     "[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nFILE002=/c\nFILE003=__PUMEOF___\n"},
    {"AfterAnEntryTooLongToLoad",
     "[LVANE_FILES]\nFILE000=/a\nFILE001=" + kLong + "\n",
     {"/b"},
     "[LVANE_FILES]\nFILE000=/a\nFILE001=" + kLong + "\nFILE002=/b\nFILE003=__PUMEOF___\n"},
    {"StoredPathsAndRepeatsOnce",
     "[LVANE_FILES]\nFILE000=/a\n",
     {"/a", "/b", "/b"},
     "[LVANE_FILES]\nFILE000=/a\nFILE001=/b\nFILE002=__PUMEOF___\n"},
    {"NothingNewWritesNothing", "[LVANE_FILES]\nFILE000=/a\n", {"/a"}, "[LVANE_FILES]\nFILE000=/a\n"},
};

class Append : public WatchListStore, public ::testing::WithParamInterface<AppendRow> {};

TEST_P(Append, NumbersAfterTheStoredList) {
  WriteSettings(GetParam().settings);
  EXPECT_TRUE(AppendWatchList(m_settings, GetParam().appended));
  // Compared as bytes, because an entry too long to load would not show in a loaded list.
  EXPECT_EQ(SettingsBytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, Append, ::testing::ValuesIn(kAppends),
                         [](const auto& info) { return std::string(info.param.name); });

// The second save replaces the value in place instead of adding another CUR_FILE line, and the
// entries and their marker stay as they were.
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

// A missing key, an empty value and a value that cannot be loaded all give an empty string, so a
// caller cannot tell them apart.
const CurFileRow kCurFiles[] = {
    {"Missing", "[LVANE_FILES]\nFILE000=/a\n", ""},
    {"Empty", "[LVANE_FILES]\nCUR_FILE=\n", ""},
    {"KeptInItsOwnCase", "[lvane_files]\ncur_file=/Logs/A.log\n", "/Logs/A.log"},
    {"LongestIsRead", "[LVANE_FILES]\nCUR_FILE=" + kLongest + "\n", kLongest},
    {"TooLongIsNone", "[LVANE_FILES]\nCUR_FILE=" + kLong + "\n", ""},
    {"HoldingANulIsNone", "[LVANE_FILES]\nCUR_FILE=/a\0b\n"s, ""},
};

class CurFile : public WatchListStore, public ::testing::WithParamInterface<CurFileRow> {};

TEST_P(CurFile, IsTheStoredPathWhenItCanBeLoaded) {
  WriteSettings(GetParam().settings);
  EXPECT_EQ(StoredCurFile(m_settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, CurFile, ::testing::ValuesIn(kCurFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Both loads go through the same ProfileFile object, so contents remembered from the first would
// show up as /a in the second.
TEST_F(WatchListStore, EveryLoadReadsTheFileAnew) {
  EXPECT_TRUE(SaveWatchList(m_settings, {"/a"}));
  EXPECT_EQ(LoadWatchList(m_settings), Paths{"/a"});
  // Another instance rewrites the file between two loads.
  WriteSettings("[LVANE_FILES]\nFILE000=/x\nFILE001=/y\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/x", "/y"}));
}

// The new paths take numbers 0 and 1. The two unloadable entries before the marker follow in
// stored order at 2 and 3, and the new marker lands on 4. The old /a could be loaded and is not in
// the new list, so it goes.
TEST_F(WatchListStore, SavingKeepsPathsTooLongToLoadAfterTheListedOnes) {
  const std::string alsoLong = "/" + std::string(4000, 'm');
  WriteSettings("[LVANE_FILES]\nFILE000=" + kLong + "\nFILE001=/a\nFILE002=" + alsoLong +
                "\nFILE003=__PUMEOF___\nFILE004=" + kLong + "\n");
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b", "/c"}));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/b\nFILE001=/c\nFILE002=" + kLong + "\nFILE003=" + alsoLong +
                                 "\nFILE004=__PUMEOF___\n")
      << "the entry behind the end marker is not the list's and is overwritten like any";
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/b", "/c"}));
}

// A read for use gives a value's first 4095 bytes; a save carries the whole value, so saving
// never changes what the user stored.
TEST_F(WatchListStore, SavingKeepsAStoredValueLongerThanAReadGivesByteForByte) {
  const std::string huge = "/" + std::string(70000, 'h') + "/end.log";
  // The outer blanks belong to the value. The quotes in the file guard them: a read returns the
  // value without quotes, and a save must put them back.
  const std::string quoted = "  " + std::string(5000, 'q') + "  ";
  WriteSettings("[LVANE_FILES]\nFILE000=/a\nFILE001=" + huge + "\nFILE002=\"" + quoted + "\"\n");
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b"}));
  // A second save shifts the kept values once more, from FILE001 and FILE002 to FILE002 and
  // FILE003, so they survive being read and rewritten twice.
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b", "/c"}));
  EXPECT_EQ(SettingsBytes(), "[LVANE_FILES]\nFILE000=/b\nFILE001=/c\nFILE002=" + huge + "\nFILE003=\"" + quoted +
                                 "\"\nFILE004=__PUMEOF___\n");
  EXPECT_EQ(m_settings.GetWholeString(kWatchListSection, "FILE003", ""), quoted);
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/b", "/c"}));
}

// A value that reads back whole is written back whole, a CR inside included; one that cannot be
// loaded as a path (a NUL inside) is kept byte for byte like one too long to load.
TEST_F(WatchListStore, SavingKeepsValuesWithACrOrNulByteForByte) {
  const std::string nul = "/n\0ul.log"s;
  WriteSettings("[LVANE_FILES]\nFILE000=/c\rr.log\nFILE001=" + nul + "\nFILE002=/a\nFILE003=__PUMEOF___\n");
  EXPECT_EQ(LoadWatchList(m_settings), (Paths{"/c\rr.log", "/a"}));
  EXPECT_TRUE(SaveWatchList(m_settings, {"/c\rr.log", "/b"}));
  EXPECT_EQ(SettingsBytes(),
            "[LVANE_FILES]\nFILE000=/c\rr.log\nFILE001=/b\nFILE002=" + nul + "\nFILE003=__PUMEOF___\n");
  // With one path fewer the kept value moves down again, from FILE002 to FILE001.
  EXPECT_TRUE(SaveWatchList(m_settings, {"/b"}));
  EXPECT_EQ(LoadWatchList(m_settings), Paths{"/b"});
  EXPECT_EQ(m_settings.GetWholeString(kWatchListSection, "FILE001", ""), nul);
}

// A write that cannot be stored so that it reads back is not made: nothing of the file changes.
TEST_F(WatchListStore, WritesOfAPathWithALineFeedAreRefusedWhole) {
  const std::string before = "[LVANE_FILES]\nFILE000=/a\nFILE001=__PUMEOF___\nCUR_FILE=/a\n";
  WriteSettings(before);
  // A line feed ends a line of the file, so the second path would come back as another FILE000
  // key. The valid path before it must not be written either.
  EXPECT_FALSE(SaveWatchList(m_settings, {"/b", "/c\nFILE000=/x"}));
  EXPECT_FALSE(AppendWatchList(m_settings, {"/c", "/d\n"}));
  EXPECT_FALSE(SaveCurFile(m_settings, "/c\nd"));
  EXPECT_EQ(SettingsBytes(), before);
}

// ---- Several processes ----

constexpr int kInstances = 10;
constexpr int kDropsEach = 2;
constexpr int kNamesEachDrop = 3;

// Each triple gives a different name, so a lost drop can be told from a repeated one.
std::string DroppedName(int instance, int drop, int name) {
  return "/logs/" + std::to_string(instance) + "/" + std::to_string(drop) + "-" + std::to_string(name) + ".log";
}

// Instances that drop files at the same moment: each drop is numbered from the file under the
// lock, so every name is stored, each once, behind the entries there before.
TEST(WatchListStoreProcesses, DropsInSeveralInstancesAtOnceStoreEveryNameOnce) {
  TempDir dir;
  const std::string path = dir / "lvane.INI";
  WriteBytes(path, "[LVANE_FILES]\nFILE000=/first.log\nFILE001=" + kLong + "\nFILE002=__PUMEOF___\n");
  // A starting gate: no byte is sent through it, and the readers wake at end of file.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> instances;
  for (int i = 0; i < kInstances; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child inherits a copy of the write end. While any copy is open the read sees no end of
      // file, so keeping this one would block the child for good.
      close(gate[1]);
      char byte;
      (void)!read(gate[0], &byte, 1);  // returns once the parent closes its end: all go at once
      ProfileFile settings(path);
      for (int d = 0; d < kDropsEach; ++d) {
        Paths names;
        for (int n = 0; n < kNamesEachDrop; ++n) names.push_back(DroppedName(i, d, n));
        // A write that found the lock held longer than it waits fails; its user would drop again.
        bool stored = false;
        // Trying again cannot store a name twice, as an append skips paths the file already holds.
        for (int attempt = 0; attempt < 100 && !stored; ++attempt) stored = AppendWatchList(settings, names);
        if (!stored) _exit(1);
      }
      // Leaves without returning into the parent's test code, without destroying the copied
      // TempDir and without flushing inherited output buffers.
      _exit(0);
    }
    instances.push_back(pid);
  }
  close(gate[0]);
  // This is the start signal and must come before the waits: with the write end open, the children
  // would stay in read and waitpid would not return.
  close(gate[1]);
  for (const pid_t pid : instances) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const Paths loaded = LoadWatchList(ProfileFile(path));
  // 10 instances of 2 drops with 3 names make 60, and /first.log makes 61. The count is checked
  // apart from the names because a set would hide a duplicate.
  ASSERT_EQ(loaded.size(), 1u + kInstances * kDropsEach * kNamesEachDrop);
  EXPECT_EQ(loaded.front(), "/first.log");
  // The long entry does not load but still owns its number, so the drops start at FILE002.
  EXPECT_EQ(ProfileFile(path).GetWholeString(kWatchListSection, "FILE001", ""), kLong);
  // Sets, as the order in which the instances get the lock varies from run to run.
  std::set<std::string> expected, stored(loaded.begin() + 1, loaded.end());
  for (int i = 0; i < kInstances; ++i)
    for (int d = 0; d < kDropsEach; ++d)
      for (int n = 0; n < kNamesEachDrop; ++n) expected.insert(DroppedName(i, d, n));
  EXPECT_EQ(stored, expected);
}

}  // namespace
