// The process's command line as one string, the form in which the program expects to receive it.
#pragma once

#include <string>

// The one line that the program parses, made from argv: the arguments joined by one blank, each
// argument that is empty or holds a blank wrapped in double quotes.
// An argument that no line can give back (a double quote first, or with a blank) makes the line
// empty, so the program takes no file rather than a different one.
std::string JoinCommandLine(int argc, const char* const* argv);
