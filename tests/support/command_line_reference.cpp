#include "support/command_line_reference.h"

#include <vector>

ReferenceToken ReferenceCommandLineToken(std::string_view line, std::size_t outSize, int n) {
  line = line.substr(0, line.find('\0'));
  if (n < 1) return {};

  // One pass over the characters, one state at a time.
  enum class State { kTokenStart, kPlain, kQuoted, kBlanks } state = State::kTokenStart;
  std::vector<std::string> tokens;
  std::string current;
  std::size_t at = 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (state == State::kBlanks) {
      if (c == ' ') continue;
      if (static_cast<int>(tokens.size()) == n) break;  // token n + 1 begins: stop before it
      state = State::kTokenStart;
    }
    if (state == State::kTokenStart) {
      current.clear();
      if (c == '"') {
        state = State::kQuoted;
        continue;
      }
      state = State::kPlain;
    }
    if (state == State::kQuoted) {
      if (c == '"') {
        tokens.push_back(current);
        state = State::kBlanks;
      } else {
        current += c;
      }
    } else if (c == ' ') {  // kPlain
      tokens.push_back(current);
      state = State::kBlanks;
    } else {
      current += c;
    }
  }
  // The line ended inside a token (or on its first character): that token counts too.
  if (state != State::kBlanks) tokens.push_back(current);

  ReferenceToken result;
  result.stop = at;
  const bool exactlyN = at == line.size() && static_cast<int>(tokens.size()) == n;
  if (exactlyN && tokens.back().size() + 1 <= outSize) result.token = tokens.back();
  return result;
}
