// A second process that changes one file on command, as a program writing a log does: it appends
// whole or partial lines, truncates, deletes and re-creates the file. Commands run in the child in
// the order given while the test goes on; Idle() tells when all of them are done.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LogWriter {
 public:
  explicit LogWriter(std::string path);
  // Lets the child finish its commands, then waits for it to end.
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  void Append(std::string_view bytes);    // opens the file for appending (creating it), writes
  void Truncate(std::int64_t size);       // cuts the file to size bytes (or extends it with NULs)
  void Remove();                          // deletes the file
  void Recreate(std::string_view bytes);  // creates the file anew (or empties it) with the bytes
  void Pause(int milliseconds);           // the child waits before its next command

  // True once the child has carried out every command given so far.
  bool Idle();
  // Commands the child could not carry out, and whether it ended before its time.
  int Failures() const { return m_failures; }
  bool Lost() const { return m_lost; }
  // What the file holds once every command is done; nothing when it is deleted.
  const std::optional<std::string>& Contents() const { return m_contents; }

 private:
  void Send(char op, std::int64_t argument, std::string_view bytes);
  void SendAll(const char* data, std::size_t size);
  void TakeReplies();

  std::string m_path;
  pid_t m_child = -1;
  int m_channel = -1;  // our end of the socket: commands out, one byte back for each one done
  long m_sent = 0;
  long m_done = 0;
  int m_failures = 0;
  bool m_lost = false;
  std::optional<std::string> m_contents;
};
