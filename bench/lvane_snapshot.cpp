// lvane-snapshot FILE: prints the snapshot that the program shows of FILE, the end of the file
// read as the text view reads it, so that the reader can be timed as a whole process.
#include <unistd.h>

#include <cstdio>

#include "tail_reader.h"

namespace {
char g_buffer[kTextBufferBytes];
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: lvane-snapshot FILE\n", stderr);
    return 2;
  }
  const std::size_t length = ReadTailSnapshot(argv[1], g_buffer, sizeof g_buffer);
  for (std::size_t done = 0; done < length;) {
    const ssize_t wrote = write(STDOUT_FILENO, g_buffer + done, length - done);
    if (wrote <= 0) return 1;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}
