// The program under load: a second process appends fast to the followed file while the window
// keeps answering, its memory stays flat and it ends showing the model snapshot of the final
// file; and many changes in a row, after which the sanitized build finds nothing leaked.
//
// Short by default, so that the suite runs them; scripts/soak runs them long through
// LVANE_SOAK_SECONDS, LVANE_SOAK_MB_PER_SECOND and LVANE_SOAK_CHANGES and reports the figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_status.h"
#include "platform/qt_access.h"
#include "platform/testing.h"
#include "resource.h"
#include "shared_state.h"
#include "support/reference_snapshot.h"
#include "support/temp_dir.h"
#include "support/window_test.h"
#include "tail_app.h"
#include "tail_dlg.h"

namespace {

// AddressSanitizer holds freed memory back for a while to catch late uses, so resident memory
// grows in its build without any growth of the program's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryHeldBack = true;
#else
constexpr bool kMemoryHeldBack = false;
#endif

long Setting(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atol(value) : fallback;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Appends `chunk` to path every `periodMs` for `seconds`, then ends. Only system calls after
// the fork: the chunk is made before it.
pid_t StartWriter(const std::string& path, const std::string& chunk, int periodMs, long seconds) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const long rounds = seconds * 1000 / periodMs;
  for (long i = 0; i < rounds; ++i) {
    if (fd < 0 || write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) _exit(1);
    next.tv_nsec += periodMs * 1000000L;
    while (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  _exit(close(fd) == 0 ? 0 : 1);
}

// Records how late the event loop serves a 10 ms timer and a posted key press: the window's
// answer to input is only as quick as its loop.
class LatencyProbe : public QObject {
 public:
  explicit LatencyProbe(QWidget* view) : m_view(view) {
    m_view->installEventFilter(this);
    m_clock.start();
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
      const qint64 now = m_clock.elapsed();
      if (m_lastTick >= 0) m_worstTimerMs = std::max(m_worstTimerMs, now - m_lastTick - kTickMs);
      m_lastTick = now;
      if (now - m_lastKeyPosted >= 100 && m_keyPostedAt < 0) {
        m_keyPostedAt = now;
        m_lastKeyPosted = now;
        QCoreApplication::postEvent(m_view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
      }
    });
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.start(kTickMs);
  }
  ~LatencyProbe() override { m_view->removeEventFilter(this); }

  qint64 worstTimerMs() const { return m_worstTimerMs; }
  qint64 worstKeyMs() const { return m_worstKeyMs; }
  int keysAnswered() const { return m_keys; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && m_keyPostedAt >= 0) {
      m_worstKeyMs = std::max(m_worstKeyMs, m_clock.elapsed() - m_keyPostedAt);
      m_keyPostedAt = -1;
      ++m_keys;
    }
    return false;
  }

 private:
  static constexpr int kTickMs = 10;
  QWidget* m_view;
  QTimer m_tick;
  QElapsedTimer m_clock;
  qint64 m_lastTick = -1;
  qint64 m_worstTimerMs = 0;
  qint64 m_lastKeyPosted = -1000;
  qint64 m_keyPostedAt = -1;
  qint64 m_worstKeyMs = 0;
  int m_keys = 0;
};

// The program's state as at its start, with settings and files of the test's own.
class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", m_settings.path().c_str(), 1);
    g_curFile[0] = '\0';
    ResetSnapshotState();
  }

  // Runs the main window on path with body inside its loop; body ends it.
  void RunOn(const std::string& path, const std::function<void(CTailDlg&)>& body) {
    const char* argv[] = {"lvane", path.c_str()};
    AfxSetCommandLineForTesting(2, argv);
    CTailDlg dialog;
    theApp.m_pMainWnd = &dialog;
    RunModal(dialog, [&] {
      body(dialog);
      dialog.EndDialog(IDOK);
    });
  }

  static std::string ViewText(CTailDlg& dialog) { return dialog.GetDlgItem(IDC_TEXT).GetWindowText(); }

  TempDir m_settings;
  TempDir m_files;
};

TEST_F(Soak, FastWriterIsFollowedWhileTheWindowKeepsAnswering) {
  const long seconds = Setting("LVANE_SOAK_SECONDS", 3);
  const long megabytesPerSecond = Setting("LVANE_SOAK_MB_PER_SECOND", 10);
  constexpr int kPeriodMs = 10;
  std::string chunk;
  const std::size_t chunkBytes = static_cast<std::size_t>(megabytesPerSecond) * 1000000 * kPeriodMs / 1000;
  for (int n = 0; chunk.size() < chunkBytes; ++n)
    chunk += "soak line " + std::to_string(n) + " of a log written as fast as it goes\n";
  const std::string path = m_files / "fast.log";
  WriteBytes(path, "");

  long rssWarm = 0, rssMax = 0, rssLast = 0;
  qint64 worstTimer = 0, worstKey = 0;
  int keys = 0;
  RunOn(path, [&](CTailDlg& dialog) {
    LatencyProbe probe(AfxWidgetOf(&dialog.GetDlgItem(IDC_TEXT)));
    const pid_t writer = StartWriter(path, chunk, kPeriodMs, seconds);
    ASSERT_GT(writer, 0);
    QElapsedTimer clock;
    clock.start();
    int status = -1;
    bool done = false;
    // RSS once a second; the first sample after a few reads is the level it must stay near.
    while (!done && clock.elapsed() < (seconds + 60) * 1000) {
      ProcessEventsFor(250);
      const long rss = ResidentKilobytes();
      if (rssWarm == 0 && clock.elapsed() > std::min<qint64>(2000, seconds * 500)) rssWarm = rss;
      rssMax = std::max(rssMax, rss);
      done = waitpid(writer, &status, WNOHANG) == writer;
    }
    if (!done) {
      kill(writer, SIGKILL);
      waitpid(writer, &status, 0);
    }
    ASSERT_TRUE(done) << "the writer did not finish";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed";

    const std::string expected = SnapshotOf(path);
    EXPECT_TRUE(WaitFor([&] { return ViewText(dialog) == expected; }, 10000))
        << "shown " << ViewText(dialog).size() << " bytes, snapshot " << expected.size();
    rssLast = ResidentKilobytes();
    worstTimer = probe.worstTimerMs();
    worstKey = probe.worstKeyMs();
    keys = probe.keysAnswered();
  });

  const long bytes = static_cast<long>(QueryFileStatus(path.c_str()).size);
  std::printf(
      "soak: %ld s at %ld MB/s, %ld bytes appended; worst timer lateness %lld ms, worst key "
      "delay %lld ms over %d keys; RSS %ld kB warm, %ld kB max, %ld kB at the end\n",
      seconds, megabytesPerSecond, bytes, static_cast<long long>(worstTimer), static_cast<long long>(worstKey), keys,
      rssWarm, rssMax, rssLast);
  RecordProperty("worst_timer_lateness_ms", static_cast<int>(worstTimer));
  RecordProperty("worst_key_delay_ms", static_cast<int>(worstKey));
  RecordProperty("rss_growth_kb", static_cast<int>(rssMax - rssWarm));
  EXPECT_GT(keys, 0) << "posted keys reached the view";
  // Flat: a snapshot's worth of growth would show as hundreds of megabytes over a long run.
  if (!kMemoryHeldBack) {
    EXPECT_LT(rssMax - rssWarm, 64 * 1024) << "memory grew while following";
  }
}

// Each change is read and shown; the sanitized build checks at exit that nothing leaked.
TEST_F(Soak, ManyChangesInARowLeaveNothingBehind) {
  const long changes = Setting("LVANE_SOAK_CHANGES", 200);
  const std::string path = m_files / "changes.log";
  WriteBytes(path, "start\n");
  long rssAfterFirst = 0;
  RunOn(path, [&](CTailDlg& dialog) {
    for (long i = 0; i < changes; ++i) {
      // Mostly growth, now and then a cut and a new file, as logs go.
      if (i % 1000 == 999) {
        std::filesystem::remove(path);
        WriteBytes(path, "anew " + std::to_string(i) + "\n");
      } else if (i % 250 == 249) {
        std::filesystem::resize_file(path, 10);
      } else {
        AppendBytes(path, "change " + std::to_string(i) + " " + std::string(i % 300, 'c') + "\n");
      }
      ResetSnapshotState();  // every change is read, even within one tick of the clock
      dialog.SendMessage(WM_TIMER, 1);
      QCoreApplication::processEvents();  // what the window does between two ticks
      ASSERT_EQ(ViewText(dialog).size(), SnapshotOf(path).size()) << "change " << i;
      if (i == 0) rssAfterFirst = ResidentKilobytes();
    }
    EXPECT_EQ(ViewText(dialog), SnapshotOf(path));
  });
  std::printf("changes: %ld read and shown; RSS %ld kB after the first, %ld kB after the last\n", changes,
              rssAfterFirst, ResidentKilobytes());
}

}  // namespace
