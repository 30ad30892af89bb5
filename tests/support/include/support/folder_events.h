// What happens to the entries of a folder, as inotify reports it: how often a file was opened,
// say, or another file renamed over it, without a look at the time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class FolderEvents {
 public:
  // Watches folder for the events in mask (IN_OPEN, IN_MOVED_TO, ...) from now on.
  FolderEvents(const std::string& folder, std::uint32_t mask);
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // How many events the entry named name had since the watch began. The kernel queues an event
  // before the call that caused it returns, so all of them are there.
  int Count(const std::string& name);

 private:
  int m_fd;
  std::map<std::string, int> m_counts;
};
