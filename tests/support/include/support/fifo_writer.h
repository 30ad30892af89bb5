// A process waiting in open() to write to a FIFO, as a logging program does for its reader: any
// open of the FIFO for reading lets it through, which tests of code that must not open a FIFO
// look for.
#pragma once

#include <sys/types.h>

#include <string>

class WaitingWriter {
 public:
  // Returns once the process waits in its open, where the kernel tells (else after a second).
  explicit WaitingWriter(const std::string& fifo);
  ~WaitingWriter();
  WaitingWriter(const WaitingWriter&) = delete;
  WaitingWriter& operator=(const WaitingWriter&) = delete;

  // Whether its open returned; it is given a moment to report, since it runs on its own. A
  // check may miss a fault on a slow machine but never fails a sound open.
  bool LetThrough() const;

 private:
  int m_released[2] = {-1, -1};
  pid_t m_pid = -1;
};
