// The two options every command-line program answers: --help and --version, each only as the one
// argument. Any other command line is the main window's to read, a file named "--help" included
// (given as ./--help).
#pragma once

#include <optional>

// Prints the usage or the version to standard output and gives the exit status, or gives
// nothing when the command line is not one of the two options. No window is opened for them.
std::optional<int> AnswerCommandOption(int argc, const char* const* argv);
