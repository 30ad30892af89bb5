#include "mark_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "platform/regular_file.h"
#include "platform/system_text.h"

std::string FormatTimeLine(const std::tm& localTime) {
  char line[1024];
  const size_t length = std::strftime(line, sizeof line, kTimeLineFormat, &localTime);
  return std::string(line, length);
}

namespace {

MarkOutcome WriteFailure(int error) { return {MarkOutcome::Failure::Write, error}; }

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

// A log that starts with a UTF-16 byte-order mark takes its mark in UTF-16 too, in the mark's
// byte order: its bytes as they are would read, in every program that reads the log, as other
// characters. Other logs take the bytes as they are, which read the same in every encoding the
// program reads that is not UTF-16. What cannot be read (a file that may only be written) is taken
// for such a log.
enum class MarkEncoding { kBytes, kUtf16Le, kUtf16Be };

MarkEncoding EncodingOfLog(int appendFd) {
  // Only the file the mark goes to, whatever its path names by now.
  const int fd = ReopenFile(appendFd, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return MarkEncoding::kBytes;
  unsigned char bom[2];
  const bool got = pread(fd, bom, sizeof bom, 0) == static_cast<ssize_t>(sizeof bom);
  close(fd);
  if (got && bom[0] == 0xFF && bom[1] == 0xFE) return MarkEncoding::kUtf16Le;
  if (got && bom[0] == 0xFE && bom[1] == 0xFF) return MarkEncoding::kUtf16Be;
  return MarkEncoding::kBytes;
}

// The mark, which is ASCII, in the log's encoding.
std::string Encoded(const std::string& mark, MarkEncoding encoding) {
  if (encoding == MarkEncoding::kBytes) return mark;
  std::string units;
  for (const char c : mark) {
    units += encoding == MarkEncoding::kUtf16Le ? c : '\0';
    units += encoding == MarkEncoding::kUtf16Le ? '\0' : c;
  }
  return units;
}

// Opens the regular file at path for appending; nothing else is opened (platform/regular_file.h):
// a FIFO's reader waiting in its open is not released. A missing file is created, and only a new
// one. A link to nothing stays so (ENOENT): its file is not made through it.
int OpenForAppend(const char* path) {
  // O_NONBLOCK: another process's lease on the file cannot hold the window up.
  return OpenRegularFile(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_CREAT, 0666);
}

}  // namespace

MarkOutcome AppendMark(const char* path, bool withTime, std::time_t now) {
  const int fd = OpenForAppend(path);
  if (fd < 0) return {MarkOutcome::Failure::Open, errno};

  MarkOutcome outcome;
  std::tm localTime{};
  if (withTime && localtime_r(&now, &localTime) == nullptr)
    outcome = WriteFailure(errno);  // a time beyond the calendar: there is no line to write
  else
    outcome =
        WriteWhole(fd, Encoded((withTime ? FormatTimeLine(localTime) : std::string()) + "\r\n", EncodingOfLog(fd)));

  // Some file systems report a failed write-back only here; that is a lost mark too.
  if (close(fd) != 0 && outcome.failure == MarkOutcome::Failure::None) outcome = WriteFailure(errno);
  return outcome;
}

std::string MarkFailureMessage(const MarkOutcome& outcome) {
  const std::string number = std::to_string(outcome.error) + " " + SystemErrorText(outcome.error);
  switch (outcome.failure) {
    case MarkOutcome::Failure::None: return "";
    case MarkOutcome::Failure::Open:
      // A missing file or folder (also "no file chosen") is not worth a message.
      return outcome.error == ENOENT ? "" : "Cannot write(open). " + number;
    case MarkOutcome::Failure::Write: return "Cannot write. " + number;
  }
  return "";
}
