#include "mark/mark_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::string FormatTimeLine(const std::tm& localTime) {
  char line[1024];
  const size_t length = std::strftime(line, sizeof line, kTimeLineFormat, &localTime);
  return std::string(line, length);
}

namespace {

MarkOutcome WriteFailure(int error) {
  return {MarkOutcome::Failure::Write, error};
}

// The whole mark in one write(): with O_APPEND the kernel places it at the end as it stands at
// that moment, so a mark never interleaves with another writer's bytes nor overwrites them.
MarkOutcome WriteWhole(int fd, const std::string& mark) {
  errno = 0;
  const ssize_t written = write(fd, mark.data(), mark.size());
  if (written < 0) return WriteFailure(errno);
  // A short write sets no errno; a full disk is by far its likeliest cause.
  if (static_cast<size_t>(written) != mark.size()) return WriteFailure(errno != 0 ? errno : ENOSPC);
  return {};
}

}  // namespace

MarkOutcome AppendMark(const char* path, bool withTime, std::time_t now) {
  // O_NONBLOCK: a FIFO with no reader fails the open (ENXIO) instead of hanging the window.
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return {MarkOutcome::Failure::Open, errno};

  MarkOutcome outcome;
  std::tm localTime{};
  if (withTime && localtime_r(&now, &localTime) == nullptr)
    outcome = WriteFailure(errno);  // a time beyond the calendar: there is no line to write
  else
    outcome = WriteWhole(fd, (withTime ? FormatTimeLine(localTime) : std::string()) + "\r\n");

  // Some file systems report a failed write-back only here; that is a lost mark too.
  if (close(fd) != 0 && outcome.failure == MarkOutcome::Failure::None) outcome = WriteFailure(errno);
  return outcome;
}

std::string MarkFailureMessage(const MarkOutcome& outcome) {
  const std::string number = std::to_string(outcome.error) + " " + std::strerror(outcome.error);
  switch (outcome.failure) {
    case MarkOutcome::Failure::None:
      return "";
    case MarkOutcome::Failure::Open:
      // A missing file or folder (also "no file chosen") is not worth a message.
      return outcome.error == ENOENT ? "" : "Cannot write(open). " + number;
    case MarkOutcome::Failure::Write:
      return "Cannot write. " + number;
  }
  return "";
}
