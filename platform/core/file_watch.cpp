#include "file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "inotify_calls.h"

namespace {

// The folder a path names its last component in, and that component.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FileWatch::FileWatch(std::string path, std::uint32_t fileEvents, std::uint32_t folderEvents)
    : m_path(std::move(path)), m_fileEvents(fileEvents), m_folderEvents(folderEvents), m_fd(InotifyInit()) {
  if (m_fd >= 0) Arm();
}

FileWatch::~FileWatch() {
  if (m_fd >= 0) close(m_fd);
}

void FileWatch::Arm() {
  // Another file behind the path has another watch; the old one would report on a file that
  // is no longer the one shown.
  const int fileWatch = InotifyAddWatch(m_fd, m_path.c_str(), m_fileEvents);
  if (m_fileWatch >= 0 && m_fileWatch != fileWatch) inotify_rm_watch(m_fd, m_fileWatch);
  m_fileWatch = fileWatch;
  if (m_folderEvents == 0) return;

  auto [folder, name] = SplitLast(m_path);
  std::uint32_t events = m_folderEvents;
  int folderWatch;
  while ((folderWatch = InotifyAddWatch(m_fd, folder.c_str(), events | kFolderGone | IN_ONLYDIR)) < 0 &&
         (errno == ENOENT || errno == ENOTDIR)) {
    auto [parent, child] = SplitLast(folder);
    if (parent == folder) break;
    folder = std::move(parent);
    name = std::move(child);
    events = IN_CREATE | IN_MOVED_TO;  // the missing folder made or moved in
  }
  if (m_folderWatch >= 0 && m_folderWatch != folderWatch) inotify_rm_watch(m_fd, m_folderWatch);
  m_folderWatch = folderWatch;
  m_awaitedName = std::move(name);
}

bool FileWatch::TakeEvents() {
  bool concerns = false;
  bool moved = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(m_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const bool lost = (event->mask & IN_Q_OVERFLOW) != 0;  // anything may have happened
      const bool onFile = event->wd == m_fileWatch;
      const bool onTheWay = event->wd == m_folderWatch && ((event->mask & (kFolderGone | IN_IGNORED)) != 0 ||
                                                           (event->len > 0 && m_awaitedName == event->name));
      concerns = concerns || lost || onFile || onTheWay;
      // A deletion shows first as a change of the file's link count.
      moved = moved || lost || onTheWay || (onFile && (event->mask & (IN_ATTRIB | kFolderGone | IN_IGNORED)) != 0);
    }
  }
  if (moved) Arm();
  return concerns;
}
