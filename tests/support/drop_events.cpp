/*
 * Plays a file drop without a real drag: paths become a text/uri-list, and DropAt sends enter,
 * move and drop events straight to the native window, noting what was accepted.
 */
#include "support/drop_events.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QUrl>
#include <QWindow>

std::unique_ptr<QMimeData> UriList(const std::vector<std::string>& urls) {
  QByteArray list;
  // Each entry ends in CRLF, the last one too, as the list format wants.
  for (const std::string& url : urls) list += QByteArray::fromStdString(url) + "\r\n";
  auto data = std::make_unique<QMimeData>();
  data->setData(QStringLiteral("text/uri-list"), list);
  return data;
}

std::string FileUrl(const std::string& path) {
  return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/").toStdString();
}

std::unique_ptr<QMimeData> FileUriList(const std::vector<std::string>& paths) {
  std::vector<std::string> urls;
  for (const std::string& path : paths) urls.push_back(FileUrl(path));
  return UriList(urls);
}

// The window must already have its native handle, which a widget lacks until it is created.
DropOutcome DropAt(QWidget* window, const QPoint& at, const QMimeData& data, Qt::DropActions offered) {
  // The window system speaks to the top-level window; it finds the widget under the point.
  QWindow* target = window->windowHandle();
  DropOutcome outcome;
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  outcome.entered = enter.isAccepted();
  // A refused enter ends the drag, so no move or drop follows.
  if (!outcome.entered) return outcome;
  QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  outcome.dropped = drop.isAccepted();
  outcome.action = drop.dropAction();
  return outcome;
}

DropOutcome DropOnto(QWidget* window, QWidget* child, const QMimeData& data, Qt::DropActions offered) {
  // Aims at the child's centre in the window's coordinates; window must be the child itself or an
  // ancestor.
  return DropAt(window, child->mapTo(window, child->rect().center()), data, offered);
}
