/*
 * Answers a lone --help or --version on standard output and returns the exit status, or nothing
 * for the caller to go on with. Print turns the outcome of the write into that status. The usage
 * exists in two languages, so the locale has to be set before Usage picks one.
 */
#include "command_options.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "japanese_locale.h"
#include "platform/system_text.h"

namespace {

constexpr std::string_view kUsageEnglish =
    "Usage: lvane [FILE]\n"
    "Follows the end of a text file in a window while another program writes to it.\n"
    "\n"
    "FILE is shown at once and listed in the file selector for this run; without it the\n"
    "file last chosen is shown. A file named like an option is given as ./--help.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n";

constexpr std::string_view kUsageJapanese =
    "使い方: lvane [ファイル]\n"
    "ほかのプログラムが書き込むテキストファイルの末尾をウィンドウに表示し、追いかけます。\n"
    "\n"
    "ファイルを指定するとすぐに表示し、この実行の間だけファイル選択欄に加えます。\n"
    "指定がなければ最後に選んだファイルを表示します。\n"
    "オプションと同じ名前のファイルは ./--help のように指定します。\n"
    "\n"
    "      --help     この使い方を表示して終了します\n"
    "      --version  バージョンを表示して終了します\n";

constexpr std::string_view kVersion = "lvane (Lorvane) " LVANE_VERSION "\n";

std::string Usage() {
  // A null locale only queries the current setting and changes nothing.
  if (IsJapaneseLocale(std::setlocale(LC_MESSAGES, nullptr))) return LocaleText(kUsageJapanese);
  return std::string(kUsageEnglish);
}

// 0 once the text is written, 1 when standard output does not take it (a full disk, a closed pipe).
int Print(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may leave the text in the buffer, so a full disk can first show up at the flush.
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerCommandOption(int argc, const char* const* argv) {
  // The program name counts too: "lvane --help x" has argc 3 and is not answered.
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--version") return Print(kVersion);
  if (argument != "--help") return std::nullopt;
  // A program starts in the "C" locale; without this call Usage would not see the user's language.
  std::setlocale(LC_ALL, "");
  return Print(Usage());
}
