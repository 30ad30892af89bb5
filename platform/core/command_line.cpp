#include "command_line.h"

#include <string_view>

namespace {

// Whether the token scan reads the argument back as itself: it has no escape for a double
// quote, so a quote may stand neither first nor in an argument that must be quoted.
bool Representable(std::string_view argument) {
  const std::size_t quote = argument.find('"');
  if (quote == std::string_view::npos) return true;
  return quote > 0 && argument.find(' ') == std::string_view::npos;
}

}  // namespace

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An argument that would read back as another name must never reach the program as that
    // name: the line is then left empty, which names no file.
    if (!Representable(argument)) return {};
    if (i > 0) line += ' ';
    // Quoting keeps a blank inside its argument and keeps an empty argument from vanishing.
    if (argument.empty() || argument.find(' ') != std::string_view::npos)
      line.append("\"").append(argument).append("\"");
    else
      line.append(argument);
  }
  return line;
}
