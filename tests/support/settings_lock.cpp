/*
 * Holds an exclusive flock on a file from a child process, so the test's own process meets a lock
 * it does not own. The constructor returns only after the child has answered or ended, and
 * Release() lets the child go and reaps it. WriteStringRetrying repeats a settings write that
 * fails, up to 100 times without a pause.
 */
#include "support/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile_file.h"

LockHolder::LockHolder(const std::string& path) {
  int ready[2], release[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  if (pipe2(release, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  m_pid = fork();
  if (m_pid == 0) {
    // Only async-signal-safe calls: the parent may run other threads.
    close(ready[0]);
    // The child's copy of the write end must go, or its read below would never see the parent
    // close the pipe.
    close(release[1]);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const char held = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    char byte;
    (void)!read(release[0], &byte, 1);  // returns when the parent closes its end or ends
    _exit(0);
  }
  // With this end still open here, a child that died before answering would leave the read below
  // waiting forever.
  close(ready[1]);
  close(release[0]);
  m_release = release[1];
  char held = 'n';
  m_held = m_pid > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
  close(ready[0]);
}

LockHolder::~LockHolder() { Release(); }

void LockHolder::Release() {
  // Closing comes before waitpid, since the child ends only once its read returns. The -1 values
  // make a second call, such as the destructor's, do nothing.
  if (m_release >= 0) close(m_release);
  m_release = -1;
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  m_pid = -1;
  m_held = false;
}

bool WriteStringRetrying(ProfileFile& file, std::string_view section, std::string_view key, std::string_view value) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (file.WriteString(section, key, value)) return true;
  }
  return false;
}
