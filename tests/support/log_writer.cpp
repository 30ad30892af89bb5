#include "support/log_writer.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace {

struct Command {
  char op;
  std::int64_t argument;
  std::uint32_t length;  // bytes that follow
};

// The most bytes one command carries; longer texts go in several appends.
constexpr std::size_t kMaxPayload = 1 << 20;
// Filled by the child only. It is made before the fork, so the child, which may share the
// allocator's state with threads that no longer exist for it, never allocates.
char g_payload[kMaxPayload];

bool ReadFully(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteFully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool WriteFile(const char* path, int flags, const char* data, std::size_t size) {
  const int fd = open(path, O_WRONLY | O_CREAT | flags, 0644);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, data, size);
  return close(fd) == 0 && written;
}

bool TruncateFile(const char* path, std::int64_t size) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool cut = ftruncate(fd, static_cast<off_t>(size)) == 0;
  return close(fd) == 0 && cut;
}

bool Carry(const Command& command, const char* path) {
  switch (command.op) {
    case 'a': return WriteFile(path, O_APPEND, g_payload, command.length);
    case 'c': return WriteFile(path, O_TRUNC, g_payload, command.length);
    case 't': return TruncateFile(path, command.argument);
    case 'r': return unlink(path) == 0;
    case 'p': return poll(nullptr, 0, static_cast<int>(command.argument)) == 0;
    default: return false;
  }
}

// The child: carries out commands until the test closes its end, answering one byte for each.
// Only calls that are safe after a fork of a program with threads.
[[noreturn]] void Serve(int channel, const char* path) {
  Command command;
  while (ReadFully(channel, &command, sizeof command)) {
    if (command.length > kMaxPayload || !ReadFully(channel, g_payload, command.length)) break;
    const char reply = Carry(command, path) ? 0 : 1;
    if (!WriteFully(channel, &reply, 1)) break;
  }
  _exit(0);
}

}  // namespace

LogWriter::LogWriter(std::string path) : m_path(std::move(path)) {
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, channel) != 0) throw std::runtime_error("socketpair failed");
  m_child = fork();
  if (m_child < 0) throw std::runtime_error("fork failed");
  if (m_child == 0) {
    close(channel[0]);
    Serve(channel[1], m_path.c_str());
  }
  close(channel[1]);
  m_channel = channel[0];
  if (std::filesystem::exists(m_path)) m_contents = ReadBytes(m_path);
}

LogWriter::~LogWriter() {
  shutdown(m_channel, SHUT_WR);  // the child ends after the commands it has
  // Its replies are taken until it ends, so that it never waits for room to answer.
  char replies[256];
  for (ssize_t got; (got = recv(m_channel, replies, sizeof replies, 0)) != 0;)
    if (got < 0 && errno != EINTR) break;
  int status;
  while (waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
  }
  close(m_channel);
}

void LogWriter::Send(char op, std::int64_t argument, std::string_view bytes) {
  const Command command{op, argument, static_cast<std::uint32_t>(bytes.size())};
  SendAll(reinterpret_cast<const char*>(&command), sizeof command);
  SendAll(bytes.data(), bytes.size());
  if (!m_lost) ++m_sent;
}

// Never waits for room to send while the child waits for room to answer: replies are taken
// whenever the socket is full.
void LogWriter::SendAll(const char* data, std::size_t size) {
  while (size > 0 && !m_lost) {
    // MSG_NOSIGNAL: a child that ended is reported by Lost(), not by a signal to the test.
    const ssize_t put = send(m_channel, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      data += put;
      size -= static_cast<std::size_t>(put);
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      TakeReplies();
      pollfd ready{m_channel, POLLIN | POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (!(put < 0 && errno == EINTR)) {
      m_lost = true;
    }
  }
}

void LogWriter::TakeReplies() {
  char replies[256];
  while (m_done < m_sent && !m_lost) {
    const ssize_t got = recv(m_channel, replies, sizeof replies, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;  // nothing more yet
    if (got == 0) {
      m_lost = true;
      return;
    }
    for (ssize_t i = 0; i < got; ++i) m_failures += replies[i] != 0;
    m_done += got;
  }
}

void LogWriter::Append(std::string_view bytes) {
  m_contents = m_contents.value_or("") + std::string(bytes);
  do {
    const std::string_view piece = bytes.substr(0, kMaxPayload);
    Send('a', 0, piece);
    bytes.remove_prefix(piece.size());
  } while (!bytes.empty());
}

void LogWriter::Truncate(std::int64_t size) {
  Send('t', size, {});
  if (m_contents) m_contents->resize(static_cast<std::size_t>(size), '\0');
}

void LogWriter::Remove() {
  Send('r', 0, {});
  m_contents.reset();
}

void LogWriter::Recreate(std::string_view bytes) {
  const std::string_view first = bytes.substr(0, kMaxPayload);
  Send('c', 0, first);
  m_contents = std::string(first);
  if (bytes.size() > first.size()) Append(bytes.substr(first.size()));
}

void LogWriter::Pause(int milliseconds) { Send('p', milliseconds, {}); }

bool LogWriter::Idle() {
  TakeReplies();
  return m_done == m_sent || m_lost;
}
