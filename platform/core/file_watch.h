// Linux inotify over one file and the folder it is in. The path is bytes, never decoded. The file
// is watched for the events asked of it; the folder for its own move or deletion and, when asked,
// for a file of the watched name made or moved into it. A folder that does not exist yet is
// waited for in the nearest folder above it that does, so that a file whose folder appears later
// is still seen at once.
#pragma once

#include <cstdint>
#include <string>

class FileWatch {
 public:
  // fileEvents: the inotify events of the file; folderEvents: those of its folder that concern
  // the file's name (0: the folder is not watched for names).
  FileWatch(std::string path, std::uint32_t fileEvents, std::uint32_t folderEvents);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // False when no event can come: inotify could not be had, or nothing on the way to the file
  // could be watched (the user's limits used up, say).
  bool Watching() const { return m_fd >= 0 && (m_fileWatch >= 0 || m_folderWatch >= 0); }
  // The inotify descriptor, readable while events wait; it does not block.
  int Descriptor() const { return m_fd; }

  // Reads every event waiting; true when one concerns the file. The watches are set anew when
  // the file or a folder on its way was made, replaced, moved or deleted.
  bool TakeEvents();

 private:
  void Arm();

  std::string m_path;
  std::uint32_t m_fileEvents;
  std::uint32_t m_folderEvents;
  int m_fd = -1;
  int m_fileWatch = -1;
  int m_folderWatch = -1;
  std::string m_awaitedName;  // the name in the watched folder on the way to the file
};
