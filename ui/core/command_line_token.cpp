#include "command_line_token.h"

#include <cstring>

const char* GetCommandLineToken(const char* line, char* out, size_t outSize, int n) {
  if (outSize > 0) out[0] = '\0';
  if (n < 1) return line;

  const char* p = line;
  for (int i = 1; i <= n; ++i) {
    const char* token;
    size_t length;
    if (*p == '"') {
      token = ++p;
      while (*p != '\0' && *p != '"') ++p;
      length = static_cast<size_t>(p - token);
      if (*p == '"') ++p;
    } else {
      token = p;
      while (*p != '\0' && *p != ' ') ++p;
      length = static_cast<size_t>(p - token);
    }
    while (*p == ' ') ++p;

    if (*p == '\0') {
      // Only the last token of a line that holds exactly n tokens is handed out, and only whole.
      if (i == n && length < outSize) {
        std::memcpy(out, token, length);
        out[length] = '\0';
      }
      return p;
    }
  }
  return p;  // more than n tokens: out stays empty
}
