// Appending a mark line (a blank line or a time line) to the watched file.
#pragma once

#include <ctime>
#include <string>

inline constexpr char kTimeLineFormat[] = "---- %Y/%m/%d %H:%M:%S -----------------------------------------";

// The 66-character time line for a local time (strftime with kTimeLineFormat).
std::string FormatTimeLine(const std::tm& localTime);

struct MarkOutcome {
  enum class Failure { None, Open, Write } failure = Failure::None;
  int error = 0;  // errno of the failure
};

// Appends CR LF (withTime false) or the time line of `now` in local time and CR LF (withTime true)
// to path, opened for appending (created with mode 0666 & ~umask when missing) and closed again.
// Only a regular file is opened: a folder fails the open with EISDIR, anything else that is no
// regular file (a FIFO, a socket, a device) with ENXIO.
// A file that starts with a UTF-16 byte-order mark gets the mark in UTF-16, in that byte order.
MarkOutcome AppendMark(const char* path, bool withTime, std::time_t now);

// The text the user sees for an outcome, or "" when nothing is shown (success, or an open failure
// with error number 2): "Cannot write(open). %d %s" / "Cannot write. %d %s" with strerror's text,
// in UTF-8 whatever the locale's codeset.
std::string MarkFailureMessage(const MarkOutcome& outcome);
