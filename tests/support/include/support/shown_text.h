// Texts as the view shows them, and where two of them part, for tests of the snapshot.
#pragma once

#include <string>

// How LF-ended text shows: every line ends with CR LF.
inline std::string WithCrLf(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

// Where a shown text parts from the one expected, for a failure message (the texts are long).
inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return "lengths " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at byte " + std::to_string(at);
}
