// The file dialog's filter string: pairs of display text and patterns split by '|'.
#include "file_filter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Found by argument lookup, so beside FileFilter.
static bool operator==(const FileFilter& a, const FileFilter& b) {
  return a.display == b.display && a.patterns == b.patterns;
}

static void PrintTo(const FileFilter& filter, std::ostream* out) {
  *out << "{\"" << filter.display << "\":";
  for (const std::string& pattern : filter.patterns) *out << " \"" << pattern << '"';
  *out << '}';
}

namespace {

struct FilterCase {
  const char* name;
  const char* filter;
  std::vector<FileFilter> parsed;
};

class FilterString : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterString, GivesItsEntries) { EXPECT_EQ(ParseFileFilter(GetParam().filter), GetParam().parsed); }

INSTANTIATE_TEST_SUITE_P(
    FileDialog, FilterString,
    ::testing::Values(
        // An entry whose pattern is empty lists every file; its display text is kept as it is.
        FilterCase{"EmptyPatternListsEverything", "(じぇんぶ)*.*||", {{"(じぇんぶ)*.*", {"*"}}}},
        FilterCase{"SeveralPairs", "Text|*.txt|Logs|*.log||", {{"Text", {"*.txt"}}, {"Logs", {"*.log"}}}},
        // "*.*" also matches names without a dot.
        FilterCase{"StarDotStarIsEveryName", "All|*.*||", {{"All", {"*"}}}},
        FilterCase{"SeveralPatterns", "Logs|*.log; *.log.1 ;*.txt||", {{"Logs", {"*.log", "*.log.1", "*.txt"}}}},
        FilterCase{"WithoutTheEndMark", "Text|*.txt", {{"Text", {"*.txt"}}}},
        FilterCase{"DisplayWithoutPattern", "Text|", {{"Text", {"*"}}}},
        FilterCase{"EmptyPartEndsTheList", "A|*.a||B|*.b||", {{"A", {"*.a"}}}}, FilterCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(FileNamePattern, IsANameWithAWildcard) {
  EXPECT_TRUE(IsFileNamePattern("*.*"));
  EXPECT_TRUE(IsFileNamePattern("a?.log"));
  EXPECT_FALSE(IsFileNamePattern("a.log"));
  EXPECT_FALSE(IsFileNamePattern("ぬれほ.log"));
  EXPECT_FALSE(IsFileNamePattern(""));
}

}  // namespace
