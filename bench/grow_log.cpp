// The writer of the growing-log figures: grow_log LINES MILLISECONDS SECONDS FILE... appends the
// same LINES log lines of 81 bytes to every FILE each MILLISECONDS for SECONDS, on a fixed
// schedule, so that every process of a comparison follows a copy that grows alike. With
// SECONDS 0 it writes LINES lines once into each FILE, made anew: the log they start with.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Lines(long first, long count) {
  std::string text;
  char line[96];
  for (long n = first; n < first + count; ++n) {
    std::snprintf(line, sizeof line, "2026-12-18 09:00:00 INFO request %08ld %s\n", n,
                  "......................................");
    text += line;
  }
  return text;
}

bool Write(const char* path, int flags, const std::string& bytes) {
  const int fd = open(path, O_WRONLY | O_CREAT | flags, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && written;
}

void AddMilliseconds(timespec& at, long milliseconds) {
  at.tv_nsec += milliseconds * 1000000;
  at.tv_sec += at.tv_nsec / 1000000000;
  at.tv_nsec %= 1000000000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: grow_log LINES MILLISECONDS SECONDS FILE...\n");
    return 2;
  }
  const long lines = std::atol(argv[1]);
  const long period = std::atol(argv[2]);
  const long seconds = std::atol(argv[3]);
  if (seconds == 0) {
    const std::string text = Lines(0, lines);
    for (int i = 4; i < argc; ++i)
      if (!Write(argv[i], O_TRUNC, text)) return 1;
    return 0;
  }
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  long written = 1000000;  // numbers apart from those of the starting log
  for (long tick = 0; tick < seconds * 1000 / period; ++tick) {
    AddMilliseconds(next, period);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    const std::string text = Lines(written, lines);
    written += lines;
    for (int i = 4; i < argc; ++i)
      if (!Write(argv[i], O_APPEND, text)) return 1;
  }
  return 0;
}
