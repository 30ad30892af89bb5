// The write-to-screen figure: screen_latency COUNT MIN_MS MAX_MS WINDOW FILE [WINDOW FILE]...
// appends one line to every FILE at once, COUNT times, MIN_MS to MAX_MS apart at random, and for
// each write prints, per window, the milliseconds from the write until the X server first took
// new pixels for that window (the DAMAGE extension), one line of blank-separated figures a write
// ("-" when none came within 2 s). Every program is watched from outside in the same way. Damage
// smaller than 4 pixels across (a text caret) and damage of exactly the rectangle that
// LVANE_LAMP names (x,y,w,h: the program's lamp, whose pixels may reach the screen on their own,
// ahead of the text it turns red for) do not count.
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Watched {
  Window window;
  const char* file;
  double writtenAt = 0;
  double shownAt = 0;  // 0: not yet
};

struct Rect {
  int x = -1, y = -1, width = 0, height = 0;
};

bool Counts(const XDamageNotifyEvent& event, const Rect& lamp) {
  const XRectangle& area = event.area;
  if (area.width < 4 || area.height < 4) return false;
  return !(area.x == lamp.x && area.y == lamp.y && area.width == lamp.width && area.height == lamp.height);
}

bool Append(const char* file, long n) {
  char line[96];
  const int length = std::snprintf(line, sizeof line, "2026-12-18 09:00:00 INFO written %06ld\n", n);
  const int fd = open(file, O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  const bool written = write(fd, line, static_cast<size_t>(length)) == length;
  return close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 4) % 2 != 0) {
    std::fprintf(stderr, "usage: screen_latency COUNT MIN_MS MAX_MS WINDOW FILE [WINDOW FILE]...\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  const long minMs = std::atol(argv[2]);
  const long maxMs = std::atol(argv[3]);
  Rect lamp;
  if (const char* spec = std::getenv("LVANE_LAMP"))
    std::sscanf(spec, "%d,%d,%d,%d", &lamp.x, &lamp.y, &lamp.width, &lamp.height);

  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0;
  int damageError = 0;
  if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "screen_latency: no X display with the DAMAGE extension\n");
    return 1;
  }
  std::vector<Watched> watched;
  for (int i = 4; i + 1 < argc; i += 2) {
    const Window window = std::strtoul(argv[i], nullptr, 0);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    watched.push_back({window, argv[i + 1]});
  }
  XSync(display, False);

  std::mt19937 random(20261218);
  std::uniform_int_distribution<long> spacing(minMs, maxMs);
  for (long n = 0; n < count; ++n) {
    const double quietUntil = NowMs() + static_cast<double>(spacing(random));
    // Damage that comes before the write is none of its doing.
    for (double now = NowMs(); now < quietUntil; now = NowMs()) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(quietUntil - now) + 1);
    }
    for (Watched& w : watched) {
      w.writtenAt = NowMs();
      w.shownAt = 0;
      if (!Append(w.file, n)) {
        std::perror(w.file);
        return 1;
      }
    }
    const double giveUpAt = NowMs() + 2000;
    std::size_t shown = 0;
    while (shown < watched.size() && NowMs() < giveUpAt) {
      if (!XPending(display)) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(giveUpAt - NowMs()) + 1);
        continue;
      }
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damageEvent + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      const double at = NowMs();
      for (Watched& w : watched) {
        if (w.window != damage.drawable || w.shownAt != 0 || !Counts(damage, lamp)) continue;
        w.shownAt = at;
        ++shown;
      }
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      const Watched& w = watched[i];
      if (w.shownAt == 0)
        std::printf("%s-", i ? " " : "");
      else
        std::printf("%s%.2f", i ? " " : "", w.shownAt - w.writtenAt);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
