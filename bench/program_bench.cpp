// The program's own paths inside its real main window on the offscreen platform, each beside a
// baseline run in the same process: a tick that finds the file unchanged against one stat(); the
// view's update after the file grew by a line against showing the same snapshot in an empty view,
// and a repaint of the view as it stands for scale; the watch list store at 10, 100 and 1000
// entries, and a whole list against one key.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt_access.h"
#include "resource.h"
#include "shared_state.h"
#include "tail_app.h"
#include "tail_dlg.h"
#include "tail_reader.h"
#include "watch_list_store.h"

namespace {

std::string g_folder;

std::string Line(int n) {
  std::string line = "2026-12-18 09:00:00 INFO request " + std::to_string(n) + " ";
  line.resize(80, '.');
  return line + "\n";
}

void Append(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
}

// A log of whole 81-byte lines, larger than the tail window, and the number of its next line.
int WriteLog(const std::string& path) {
  std::filesystem::remove(path);
  std::string text;
  int n = 0;
  while (text.size() < 300 * 1024) text += Line(n++);
  Append(path, text);
  return n;
}

// The snapshot the main window would show of the current file, in its text buffer.
void ReadCurrentFile() {
  const FileStatus status = QueryFileStatus(g_curFile);
  ReadTailSnapshot(g_curFile, g_textBuf, kTextBufferBytes);
  g_lastMtime = status.mtime;
  g_lastSize = status.size;
}

// ShowSnapshot, and with `painted` the layout and painting it leads to as well; without it the
// painting is done after the clock stops.
double TimedShow(CTailDlg& dialog, bool painted) {
  const auto start = std::chrono::steady_clock::now();
  dialog.ShowSnapshot();
  if (painted) QCoreApplication::processEvents();
  const auto stop = std::chrono::steady_clock::now();
  if (!painted) QCoreApplication::processEvents();
  return std::chrono::duration<double>(stop - start).count();
}

// ----- The tick --------------------------------------------------------------------------------

void TickUnchanged(benchmark::State& state, CTailDlg* dialog) {
  const std::string path = g_folder + "/tick.log";
  WriteLog(path);
  SetCurFile(path.c_str());
  ResetSnapshotState();
  dialog->SendMessage(WM_TIMER, 1);  // the first tick reads and shows the file
  for (auto _ : state) dialog->SendMessage(WM_TIMER, 1);
}

void StatBaseline(benchmark::State& state) {
  const std::string path = g_folder + "/tick.log";
  struct stat st {};
  for (auto _ : state) benchmark::DoNotOptimize(stat(path.c_str(), &st));
}

// ----- The view --------------------------------------------------------------------------------

void ViewFirstShow(benchmark::State& state, CTailDlg* dialog) {
  const std::string path = g_folder + "/view.log";
  WriteLog(path);
  SetCurFile(path.c_str());
  ReadCurrentFile();
  for (auto _ : state) {
    dialog->GetDlgItem(IDC_TEXT).SetWindowText("");
    QCoreApplication::processEvents();
    state.SetIterationTime(TimedShow(*dialog, state.range(0)));
  }
}

void ViewGrownByOneLine(benchmark::State& state, CTailDlg* dialog) {
  const std::string path = g_folder + "/view.log";
  int next = WriteLog(path);
  SetCurFile(path.c_str());
  ReadCurrentFile();
  TimedShow(*dialog, true);
  for (auto _ : state) {
    Append(path, Line(next++));  // the tail window slides by exactly this line
    ReadCurrentFile();
    state.SetIterationTime(TimedShow(*dialog, state.range(0)));
  }
}

// The view painted again with nothing changed: what the toolkit spends on any update that moves
// every visible line.
void ViewRepaint(benchmark::State& state, CTailDlg* dialog) {
  const std::string path = g_folder + "/view.log";
  WriteLog(path);
  SetCurFile(path.c_str());
  ReadCurrentFile();
  TimedShow(*dialog, true);
  auto* view = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(&dialog->GetDlgItem(IDC_TEXT)));
  for (auto _ : state) {
    view->viewport()->update();
    QCoreApplication::processEvents();
  }
}

// ----- The store -------------------------------------------------------------------------------

std::vector<std::string> Paths(int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back("/home/user/logs/service-" + std::to_string(i) + "/app.log");
  return paths;
}

void StartSettings() { std::filesystem::remove(AfxGetApp()->SettingsFilePath()); }

void Load(benchmark::State& state) {
  StartSettings();
  SaveWatchList(Paths(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(LoadWatchList());
}

void Save(benchmark::State& state) {
  StartSettings();
  const std::vector<std::string> paths = Paths(static_cast<int>(state.range(0)));
  for (auto _ : state) SaveWatchList(paths);
}

// One key written into a settings file that holds a list of 100.
void WriteOneKey(benchmark::State& state) {
  StartSettings();
  SaveWatchList(Paths(100));
  for (auto _ : state) AfxGetApp()->WriteProfileString(kWatchListSection, kCurFileKey, "/home/user/logs/app.log");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  std::string folder = (std::filesystem::temp_directory_path() / "lvane-program-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  g_folder = folder;
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);  // a settings file of the bench's own
  AfxWinInit(argc, argv);

  CTailDlg dialog;
  theApp.m_pMainWnd = &dialog;
  benchmark::RegisterBenchmark("tick/unchanged", TickUnchanged, &dialog);
  benchmark::RegisterBenchmark("tick/stat", StatBaseline);
  benchmark::RegisterBenchmark("view/first_show", ViewFirstShow, &dialog)
      ->UseManualTime()
      ->ArgName("painted")
      ->Arg(0)
      ->Arg(1);
  benchmark::RegisterBenchmark("view/grown_by_one_line", ViewGrownByOneLine, &dialog)
      ->UseManualTime()
      ->ArgName("painted")
      ->Arg(0)
      ->Arg(1);
  benchmark::RegisterBenchmark("view/repaint", ViewRepaint, &dialog);
  benchmark::RegisterBenchmark("store/load", Load)->Arg(10)->Arg(100)->Arg(1000);
  benchmark::RegisterBenchmark("store/save", Save)->Arg(10)->Arg(100)->Arg(1000);
  benchmark::RegisterBenchmark("store/write_one_key", WriteOneKey);

  QTimer::singleShot(0, [&dialog] {
    dialog.KillTimer(1);  // the benchmarks tick it themselves
    benchmark::RunSpecifiedBenchmarks();
    dialog.EndDialog(IDOK);
  });
  dialog.DoModal();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
