/*
 * Exits with an answered option's status, even 0, or else runs the window program.
 */
#include "command_options.h"
#include "platform/winapp.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerCommandOption(argc, argv)) return *status;
  return AfxWinMain(argc, argv);
}
