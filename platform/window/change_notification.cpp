#include "platform/change_notification.h"

#include <sys/inotify.h>

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <set>

#include "file_watch.h"
#include "window_binding.h"

// A watch and the socket notifier over its descriptor, a child of the window's widget so that it
// ends with the window.
struct ChangeNotification : QObject {
  ChangeNotification(QWidget* window, std::unique_ptr<FileWatch> watch, CWnd& wnd, UINT message);
  ~ChangeNotification() override;

  std::unique_ptr<FileWatch> fileWatch;
  QSocketNotifier notifier;
};

namespace {

// The watches that exist, so that a handle whose window ended is known as such.
std::set<const ChangeNotification*>& LiveWatches() {
  static std::set<const ChangeNotification*> watches;
  return watches;
}

bool IsLive(HCHANGE change) { return change && LiveWatches().count(change) > 0; }

std::uint32_t FileEvents(DWORD filter) {
  std::uint32_t events = 0;
  if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) events |= IN_MODIFY;
  if (filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) events |= IN_ATTRIB;
  if (filter & FILE_NOTIFY_CHANGE_FILE_NAME) events |= IN_MOVE_SELF | IN_DELETE_SELF;
  return events;
}

std::uint32_t FolderEvents(DWORD filter) { return filter & FILE_NOTIFY_CHANGE_FILE_NAME ? IN_CREATE | IN_MOVED_TO : 0; }

}  // namespace

ChangeNotification::ChangeNotification(QWidget* window, std::unique_ptr<FileWatch> watch, CWnd& wnd, UINT message)
    : QObject(window), fileWatch(std::move(watch)), notifier(fileWatch->Descriptor(), QSocketNotifier::Read) {
  LiveWatches().insert(this);
  QObject::connect(&notifier, &QSocketNotifier::activated, this, [this, &wnd, message] {
    if (!fileWatch->TakeEvents()) return;
    // Until asked again: what comes meanwhile waits in the kernel, folded into one event.
    notifier.setEnabled(false);
    if (WindowBinding* binding = WindowBinding::Of(&wnd)) binding->Dispatch(message);
  });
}

ChangeNotification::~ChangeNotification() { LiveWatches().erase(this); }

HCHANGE FindFirstChangeNotification(CWnd* wnd, UINT message, const char* path, DWORD filter) {
  WindowBinding* binding = WindowBinding::Of(wnd);
  if (!binding || !path || !*path) return nullptr;
  auto watch = std::make_unique<FileWatch>(path, FileEvents(filter), FolderEvents(filter));
  if (!watch->Watching()) return nullptr;
  return new ChangeNotification(binding->Widget(), std::move(watch), *wnd, message);
}

BOOL FindNextChangeNotification(HCHANGE change) {
  if (!IsLive(change)) return FALSE;
  change->notifier.setEnabled(true);
  return TRUE;
}

// A handler of the watch's own message may close it: it goes once the handler has returned.
BOOL FindCloseChangeNotification(HCHANGE change) {
  if (!IsLive(change)) return FALSE;
  LiveWatches().erase(change);
  change->notifier.setEnabled(false);
  change->deleteLater();
  return TRUE;
}
