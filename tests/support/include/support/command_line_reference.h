// A plain model of picking token n out of a command line, kept apart from the program's own
// scanner so that the two can be checked against each other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ReferenceToken {
  std::string token;     // token n when the line holds exactly n tokens and it fits, else ""
  std::size_t stop = 0;  // offset in the line where the scan stopped
};

// line ends at its first NUL, as the program sees it; outSize is the output buffer's size.
ReferenceToken ReferenceCommandLineToken(std::string_view line, std::size_t outSize, int n);
