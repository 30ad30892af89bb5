// The settings file's lock in tests: another process that holds it, and writers that try again
// when it stays taken longer than a write waits.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

class ProfileFile;

// Another process holding an exclusive flock() on a file, as a stalled instance of the program or
// a backup tool would, until it is released.
class LockHolder {
 public:
  // Returns once the other process holds the lock (held() tells whether it got it).
  explicit LockHolder(const std::string& path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return m_held; }
  // Ends the other process, which lets the lock go.
  void Release();

 private:
  pid_t m_pid = -1;
  int m_release = -1;  // closing it tells the other process to end
  bool m_held = false;
};

// WriteString, tried again while it fails: a writer that keeps the lock longer than a write waits
// (a slow disk, a loaded machine, a writer in a tight loop) fails the other's write, whose user
// would try again. False when it never went through.
bool WriteStringRetrying(ProfileFile& file, std::string_view section, std::string_view key, std::string_view value);
