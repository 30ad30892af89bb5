// Preloaded (LD_PRELOAD) into a Qt program by bench/run, so that the program and the plain-Qt
// floor are measured the same way and neither carries code for it. Nothing happens unless
// LVANE_PROBE is set:
//   LVANE_PROBE=shown                 ends the process right after its first window is shown
//                                     and painted, so that its run time is its start-up;
//   LVANE_PROBE=follow:SETTLE:SPAN    waits SETTLE ms after that first show, then writes the CPU
//                                     time used over the next SPAN ms and the peak resident
//                                     memory to $LVANE_PROBE_OUT (else stderr) and ends it.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakResidentKb() {
  long kb = -1;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
  }
  return kb;
}

void Follow(int settleMs, int spanMs) {
  QTimer::singleShot(settleMs, [spanMs] {
    const double start = CpuSeconds();
    QTimer::singleShot(spanMs, [start] {
      const char* path = std::getenv("LVANE_PROBE_OUT");
      FILE* out = path ? std::fopen(path, "w") : stderr;
      std::fprintf(out ? out : stderr, "cpu_ms=%.1f peak_rss_kb=%ld\n", (CpuSeconds() - start) * 1000,
                   PeakResidentKb());
      std::fflush(nullptr);
      _exit(0);
    });
  });
}

void Shown() {
  const char* mode = std::getenv("LVANE_PROBE");
  int settle = 0, span = 0;
  if (std::strcmp(mode, "shown") == 0) {
    std::fflush(nullptr);
    _exit(0);
  }
  if (std::sscanf(mode, "follow:%d:%d", &settle, &span) == 2) Follow(settle, span);
}

// Waits for the first expose of a window, then for the event loop to come round again, by
// which time the window has been painted.
class FirstShow : public QObject {
 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (!m_seen && event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(target);
      if (window && window->isExposed()) {
        m_seen = true;
        QTimer::singleShot(0, Shown);
      }
    }
    return false;
  }

 private:
  bool m_seen = false;
};

void Watch() { QCoreApplication::instance()->installEventFilter(new FirstShow); }

const bool g_installed = [] {
  if (std::getenv("LVANE_PROBE")) qAddPreRoutine(Watch);
  return true;
}();

}  // namespace
