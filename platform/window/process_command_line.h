// The command line GetCommandLineA gives: AfxWinInit records it from the process's arguments.
#pragma once

void RecordCommandLine(int argc, const char* const* argv);
