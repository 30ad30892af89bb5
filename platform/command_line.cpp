#include "platform/command_line.h"

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (i > 0) line += ' ';
    // Quoting keeps a blank inside its argument and keeps an empty argument from vanishing.
    if (argument.empty() || argument.find(' ') != std::string::npos)
      line += '"' + argument + '"';
    else
      line += argument;
  }
  return line;
}
