// Makes file permissions bind the calling thread even when it runs as root, as CI does: while an
// object of this class lives, the thread's effective capabilities that pass over permission bits
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) are dropped; they stay permitted and come
// back when it goes. Capabilities belong to one thread, so only code on this thread is bound.
// access() still answers for root with its permitted powers: try an open() to see what binds.
#pragma once

class ScopedFileAccessChecks {
 public:
  ScopedFileAccessChecks();
  ~ScopedFileAccessChecks();
  ScopedFileAccessChecks(const ScopedFileAccessChecks&) = delete;
  ScopedFileAccessChecks& operator=(const ScopedFileAccessChecks&) = delete;

  // False when the capabilities could not be read or changed; permissions may then not bind.
  bool active() const { return m_active; }

 private:
  bool m_active = false;
  unsigned m_savedEffective[2] = {0, 0};
};
