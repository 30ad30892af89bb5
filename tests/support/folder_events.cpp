/*
 * Reads a non-blocking inotify descriptor until nothing is left and adds the events up by entry
 * name, whatever their type.
 */
#include "support/folder_events.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FolderEvents::FolderEvents(const std::string& folder, std::uint32_t mask)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (m_fd >= 0) inotify_add_watch(m_fd, folder.c_str(), mask);
}

FolderEvents::~FolderEvents() {
  if (m_fd >= 0) close(m_fd);
}

int FolderEvents::Count(const std::string& name) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = read(m_fd, buffer, sizeof buffer);
    if (length <= 0) return m_counts[name];
    for (ssize_t at = 0; at < length;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* entry = buffer + at + sizeof event;
      if (event.len > 0) ++m_counts[entry];
      // len counts the name with its NUL padding, so a 16-byte header with len 16 moves on by 32.
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}
