#include "command_options.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

// The language of messages as the locale names it: "ja", "ja_JP.UTF-8", "ja_JP.eucJP", ...
bool MessagesAreJapanese() {
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  return locale && std::strncmp(locale, "ja", 2) == 0 && std::strchr("_.@", locale[2]) != nullptr;
}

// The UTF-8 text in the locale's character set (EUC-JP under ja_JP.eucJP), or "" when the text
// cannot be written in it.
std::string InLocaleCharset(std::string_view text) {
  const char* charset = nl_langinfo(CODESET);
  if (std::strcmp(charset, "UTF-8") == 0) return std::string(text);
  iconv_t converter = iconv_open(charset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string result(text.size() * 2, '\0');  // room for the text in any character set a locale uses
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = result.data();
  std::size_t outLeft = result.size();
  const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!converted) return {};
  result.resize(result.size() - outLeft);
  return result;
}

std::string Usage() {
  if (MessagesAreJapanese())
    if (std::string japanese = InLocaleCharset(kUsageJapanese); !japanese.empty()) return japanese;
  return std::string(kUsageEnglish);
}

// 0 once the text is written, 1 when standard output does not take it (a full disk, a closed pipe).
int Print(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerCommandOption(int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--version") return Print(kVersion);
  if (argument != "--help") return std::nullopt;
  std::setlocale(LC_ALL, "");
  return Print(Usage());
}
