/*
 * A forked child blocks in opening the FIFO for writing and sends one byte down a pipe once that
 * open returns, so LetThrough only has to poll the pipe.
 */
#include "support/fifo_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "support/temp_dir.h"

WaitingWriter::WaitingWriter(const std::string& fifo) {
  if (pipe(m_released) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    close(m_released[0]);
    const int fd = open(fifo.c_str(), O_WRONLY);
    (void)!write(m_released[1], "r", 1);
    if (fd >= 0) close(fd);
    _exit(0);
  }
  close(m_released[1]);
  const std::string waitChannel = "/proc/" + std::to_string(m_pid) + "/wchan";
  for (int i = 0; i < 200 && ReadBytes(waitChannel) != "wait_for_partner"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

WaitingWriter::~WaitingWriter() {
  if (m_pid > 0) {
    // The child may still be blocked in its open, so it is killed first; the wait could otherwise
    // last forever.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_released[0] >= 0) close(m_released[0]);
}

bool WaitingWriter::LetThrough() const {
  pollfd ready{m_released[0], POLLIN, 0};
  return poll(&ready, 1, 20) == 1;
}
