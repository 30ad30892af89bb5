// How paths are shown, each component on its own: as it is when UTF-8, decoded when Shift-JIS
// (CP932), else with the bytes that are no character as \xHH.
#include <gtest/gtest.h>

#include <string>

#include "platform/path_display.h"

namespace {

struct DisplayCase {
  const char* name;
  std::string path;
  std::string shown;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class PathDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(PathDisplay, ShowsThePathAsUtf8) { EXPECT_EQ(PathForDisplay(GetParam().path), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    PathForDisplay, PathDisplay,
    testing::Values(DisplayCase{"Ascii", "/var/log/syslog", "/var/log/syslog"},
                    DisplayCase{"Utf8", "/logs/ログ.log", "/logs/ログ.log"},
                    DisplayCase{"Utf8WithBackslash", "/logs/a\\b.log", "/logs/a\\b.log"},
                    DisplayCase{"ShiftJis", "/logs/\x83\x8D\x83O.log", "/logs/ログ.log"},
                    DisplayCase{"ShiftJisHalfWidthKatakana", "/logs/\xB1\xB2.log", "/logs/ｱｲ.log"},
                    DisplayCase{"Neither", "/logs/a\xFF.log", "/logs/a\\xFF.log"},
                    // What is UTF-8 in it stays; a backslash among escapes is one too.
                    DisplayCase{"NeitherWithUtf8AndBackslash", "/logs/ログ\\\xFF.log", "/logs/ログ\\x5C\\xFF.log"},
                    DisplayCase{"UnfinishedUtf8AtTheEnd", "/logs/\xFF\xE3\x83", "/logs/\\xFF\\xE3\\x83"},
                    DisplayCase{"Surrogate", "/logs/\xED\xA0\x80\xFF", "/logs/\\xED\\xA0\\x80\\xFF"},
                    DisplayCase{"Empty", "", ""},
                    // Each component is decoded on its own.
                    DisplayCase{"ShiftJisNameInUtf8Folder", "/ログ/\x83\x8F\x83O.log", "/ログ/ワグ.log"},
                    DisplayCase{"Utf8NameInShiftJisFolder", "/\x83\x8D\x83O/ワグ.log", "/ログ/ワグ.log"},
                    DisplayCase{"NeitherBesideBoth", "/ログ/a\xFF/\x83\x8F\x83O.log", "/ログ/a\\xFF/ワグ.log"},
                    DisplayCase{"BackslashEscapedInItsComponentOnly", "/a\\b/c\xFF\\", "/a\\b/c\\xFF\\x5C"},
                    DisplayCase{"SlashesKept", "//a\xFF//", "//a\\xFF//"}),
    [](const auto& info) { return std::string(info.param.name); });

// ログ.log and ワグ.log in Shift-JIS, and two names that are neither, differ in one byte.
TEST(PathForDisplay, PathsThatDifferInOneByteLookDifferent) {
  EXPECT_NE(PathForDisplay("/logs/\x83\x8D\x83O.log"), PathForDisplay("/logs/\x83\x8F\x83O.log"));
  EXPECT_NE(PathForDisplay("/logs/a\xFF.log"), PathForDisplay("/logs/a\xFE.log"));
}

}  // namespace
