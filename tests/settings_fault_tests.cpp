// The settings file under faults that the plain cases leave out: files too large to read, a
// folder that may not be written also for root, a lock that another process holds or that is no
// lock file at all, and writers in several processes while a reader watches the file's bytes,
// which must always be one whole file.
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "support/fifo_writer.h"
#include "support/file_access_checks.h"
#include "support/settings_lock.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefault = "<default>";

// A file of the given size that takes no room: a hole, with a readable section at its start.
void MakeSparse(const std::string& path, off_t size) {
  WriteBytes(path, "[s]\nk=v\n");
  ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// A file larger than any settings file is neither read (which would take its size in memory)
// nor replaced (which would lose what it holds); both fail quietly.
TEST(SettingsFault, FileTooLargeToReadIsLeftAlone) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  for (const off_t size : {(off_t{64} << 20) + 1, off_t{1} << 30, off_t{64} << 30}) {
    SCOPED_TRACE(size);
    MakeSparse(path, size);
    ProfileFile file(path);
    EXPECT_EQ(file.GetString("s", "k", kDefault), kDefault);
    EXPECT_FALSE(file.WriteString("s", "k", "new"));
    EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(size));
  }
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"App.INI", "App.INI.lock"}));
}

TEST(SettingsFault, LargeFileWithinTheLimitIsReadAndWritten) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  std::string text;
  while (text.size() < (20u << 20)) text += "junk line without a meaning " + std::to_string(text.size()) + "\n";
  WriteBytes(path, text + "[s]\nk=v\n");
  ProfileFile file(path);
  EXPECT_EQ(file.GetString("s", "k", kDefault), "v");
  ASSERT_TRUE(file.WriteString("s", "k", "w"));
  EXPECT_EQ(ReadBytes(path), text + "[s]\nk=w\n");
}

// ---- Memory ----

// How much more memory a child process takes at its peak than at its start while it reads the
// file, stores one key and reads the new file, in KiB; -1 when the child failed.
long PeakGrowthKiBOfAReadAndWrite(const std::string& path) {
  int result[2];
  if (pipe(result) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(result[0]);
    rusage start{}, end{};
    getrusage(RUSAGE_SELF, &start);
    ProfileFile file(path);
    bool ok = file.GetString("LVANE_FILES", "FILE000", kDefault) == "/var/log/syslog";
    ok = ok && file.WriteString("LVANE_FILES", "CUR_FILE", "/var/log/syslog");
    ok = ok && file.GetString("LVANE_FILES", "CUR_FILE", kDefault) == "/var/log/syslog";
    getrusage(RUSAGE_SELF, &end);
    const long growth = ok ? end.ru_maxrss - start.ru_maxrss : -1;
    (void)!write(result[1], &growth, sizeof growth);
    _exit(0);
  }
  close(result[1]);
  long growth = -1;
  if (read(result[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(result[0]);
  waitpid(pid, nullptr, 0);
  return growth;
}

struct LargeFileRow {
  const char* what;
  std::string (*line)(int n);  // the file's lines after the watch list
};

// A settings file near the size limit is read and rewritten for about twice its size: its bytes,
// and the new file's bytes while they are written.
TEST(SettingsFault, LargeFileCostsAtMostAboutTwiceItsSizeToReadAndRewrite) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: the peak means nothing here";
#endif
  constexpr std::size_t kSize = std::size_t{60} << 20;
  const LargeFileRow rows[] = {
      {"keys", [](int n) { return "KEY" + std::to_string(n) + "=a value like any other\n"; }},
      {"comments", [](int n) { return "; a comment that means nothing " + std::to_string(n) + "\n"; }},
      {"one long value", [](int n) { return n == 0 ? "long=" + std::string(kSize, 'v') + "\n" : ""; }},
  };
  TempDir dir;
  const std::string path = dir / "App.INI";
  for (const LargeFileRow& row : rows) {
    SCOPED_TRACE(row.what);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << "[LVANE_FILES]\nFILE000=/var/log/syslog\nFILE001=__PUMEOF___\n[other]\n";
      for (int n = 0; out.tellp() < static_cast<std::streamoff>(kSize); ++n) out << row.line(n);
    }
    const long sizeKiB = static_cast<long>(fs::file_size(path) / 1024);
    const long growthKiB = PeakGrowthKiBOfAReadAndWrite(path);
    ASSERT_GE(growthKiB, 0) << "the child failed to read or write";
    EXPECT_LE(growthKiB, 2 * sizeKiB + 8 * 1024) << "file of " << sizeKiB << " KiB";
    RecordProperty(std::string("peak_growth_kib_") + row.what, growthKiB);
  }
}

// Root writes into any folder, so the writes run with those powers dropped.
TEST(SettingsFault, FolderThatMayNotBeWrittenFailsQuietlyAndKeepsTheFile) {
  TempDir dir;
  const fs::path folder = dir.path() / "config";
  fs::create_directory(folder);
  const std::string existing = (folder / "App.INI").string();
  WriteBytes(existing, "[s]\nk=old\n");
  const std::string absent = (folder / "Other.INI").string();
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  {
    const ScopedFileAccessChecks checks;
    const int probe = open((folder / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
    if (probe >= 0) {
      close(probe);
      chmod(folder.c_str(), 0755);
      GTEST_SKIP() << "permissions do not bind here";
    }
    EXPECT_FALSE(ProfileFile(existing).WriteString("s", "k", "new"));
    EXPECT_FALSE(ProfileFile(absent).WriteString("s", "k", "new"));
    EXPECT_EQ(ProfileFile(existing).GetString("s", "k", kDefault), "old");
  }
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(ReadBytes(existing), "[s]\nk=old\n");
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"App.INI"});
}

// ---- The lock ----

// Runs work on a thread of its own and waits a generous while for it. Work that hangs is set free
// by unstick, so that the test fails instead of hanging.
bool FinishesWithoutHanging(const std::function<void()>& work, const std::function<void()>& unstick) {
  std::future<void> done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
  unstick();
  done.wait();
  return false;
}

TEST(SettingsFault, LockHeldByAnotherProcessFailsTheWriteInsteadOfWaiting) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  WriteBytes(path, "[s]\nk=old\n");
  LockHolder holder(path + ".lock");
  ASSERT_TRUE(holder.held());
  ProfileFile file(path);
  bool written = true;
  EXPECT_TRUE(FinishesWithoutHanging([&] { written = file.WriteString("s", "k", "new"); }, [&] { holder.Release(); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), "[s]\nk=old\n");
  EXPECT_EQ(file.GetString("s", "k", kDefault), "old");

  holder.Release();
  EXPECT_TRUE(file.WriteString("s", "k", "new")) << "once let go, the lock is taken again";
  EXPECT_EQ(ReadBytes(path), "[s]\nk=new\n");
}

struct LockFileRow {
  const char* what;
  void (*make)(const std::string& lock, const fs::path& elsewhere);
};

// Whatever stands where the lock file belongs, when it is not a regular file, is a lock that
// cannot be taken: nothing is opened through it, created elsewhere or waited for.
TEST(SettingsFault, LockFileThatIsNotARegularFileFailsTheWrite) {
  const LockFileRow rows[] = {
      {"FIFO", [](const std::string& lock, const fs::path&) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
      {"folder", [](const std::string& lock, const fs::path&) { fs::create_directory(lock); }},
      {"link to a missing file in another folder",
       [](const std::string& lock, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "App.INI.lock", lock);
       }},
      {"link to a file in another folder",
       [](const std::string& lock, const fs::path& elsewhere) {
         WriteBytes(elsewhere / "App.INI.lock", "");
         fs::create_symlink(elsewhere / "App.INI.lock", lock);
       }},
  };
  for (const LockFileRow& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir, elsewhere;
    const std::string path = dir / "App.INI";
    const std::string lock = path + ".lock";
    WriteBytes(path, "[s]\nk=old\n");
    row.make(lock, elsewhere.path());
    const std::set<std::string> elsewhereBefore = NamesIn(elsewhere.path());
    bool written = true;
    EXPECT_TRUE(FinishesWithoutHanging([&] { written = ProfileFile(path).WriteString("s", "k", "new"); },
                                       [&] {
                                         // A reader waiting in open() on the FIFO goes on once a
                                         // writer comes.
                                         const int fd = open(lock.c_str(), O_WRONLY | O_NONBLOCK);
                                         if (fd >= 0) close(fd);
                                       }));
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), "[s]\nk=old\n");
    EXPECT_EQ(NamesIn(elsewhere.path()), elsewhereBefore);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"App.INI", "App.INI.lock"}));
  }
}

struct FifoRow {
  const char* what;
  // Makes the FIFO's place at path and gives where the FIFO goes.
  std::string (*place)(const std::string& path, const fs::path& elsewhere);
  const char* expected;  // what the key reads as
};

// A FIFO where the settings file, the end of its links or its lock belongs, with a writer waiting
// in its open: nothing is opened, so the writer goes on waiting; the settings read as defaults
// (or as the file holds them) and are not written.
TEST(SettingsFault, FifoInPlaceOfTheFileOrItsLockIsNeverOpened) {
  const FifoRow rows[] = {
      {"the settings file", [](const std::string& path, const fs::path&) { return path; }, kDefault},
      {"the end of the settings file's link",
       [](const std::string& path, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "fifo", path);
         return (elsewhere / "fifo").string();
       },
       kDefault},
      {"the lock",
       [](const std::string& path, const fs::path&) {
         WriteBytes(path, "[s]\nk=old\n");
         return path + ".lock";
       },
       "old"},
  };
  for (const FifoRow& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir, elsewhere;
    const std::string path = dir / "App.INI";
    const std::string fifo = row.place(path, elsewhere.path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const WaitingWriter writer(fifo);
    ProfileFile file(path);
    EXPECT_EQ(file.GetString("s", "k", kDefault), row.expected);
    EXPECT_FALSE(file.WriteString("s", "k", "new"));
    EXPECT_FALSE(writer.LetThrough());
  }
}

// ---- Several processes ----

const std::string kHead = "; written by two instances\n[LVANE_FILES]\n";
const std::string kTail = "[after]\nz=1\n";
constexpr int kWriters = 2;
constexpr int kWritesEach = 300;

// Every image of the file that a reader can see: the head, then whole key lines of the section,
// then the section that follows it, every byte of which was there before.
std::string Torn(const std::string& image) {
  if (image.compare(0, kHead.size(), kHead) != 0) return "head lost";
  if (image.size() < kHead.size() + kTail.size() ||
      image.compare(image.size() - kTail.size(), kTail.size(), kTail) != 0)
    return "tail lost";
  const std::string body = image.substr(kHead.size(), image.size() - kHead.size() - kTail.size());
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t lf = body.find('\n', at);
    if (lf == std::string::npos) return "line without its end";
    const std::string line = body.substr(at, lf - at);
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || line.substr(equals + 1) != "value of " + line.substr(0, equals))
      return "torn line: " + line;
    at = lf + 1;
  }
  return "";
}

TEST(SettingsFault, TwoInstancesWritingAtOnceNeverShowATornFile) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  WriteBytes(path, kHead + kTail);
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(gate[1]);
      char byte;
      (void)!read(gate[0], &byte, 1);
      ProfileFile file(path);
      for (int i = 0; i < kWritesEach; ++i) {
        // Half the writes add a key, half replace one already there, as the watch list does.
        const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i % 2 ? i - 1 : i);
        if (!WriteStringRetrying(file, "LVANE_FILES", key, "value of " + key)) _exit(1);
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);

  // Read the bytes as another program would, again and again, until both writers are done.
  int images = 0;
  int running = kWriters;
  while (running > 0) {
    const std::string image = ReadBytes(path);
    ++images;
    const std::string torn = Torn(image);
    ASSERT_EQ(torn, "") << "image " << images << " of " << image.size() << " bytes";
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        pid = -1;
        --running;
      }
    }
  }
  EXPECT_EQ(Torn(ReadBytes(path)), "");
  const ProfileFile reader(path);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kWritesEach; i += 2) {
      const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
      EXPECT_EQ(reader.GetString("LVANE_FILES", key, kDefault), "value of " + key);
    }
  }
  EXPECT_EQ(reader.GetString("after", "z", kDefault), "1");
  RecordProperty("images_read", images);
}

}  // namespace
