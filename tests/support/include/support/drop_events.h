// Drops as the desktop's file managers make them, delivered through the toolkit's own routing:
// enter, move and drop at a point of a window, to whichever widget there takes drops.
#pragma once

#include <QMimeData>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// text/uri-list with one line per URL, as a file manager sends it.
std::unique_ptr<QMimeData> UriList(const std::vector<std::string>& urls);
// "file://" and the path's bytes, every byte but unreserved ones and '/' percent-encoded.
std::string FileUrl(const std::string& path);
std::unique_ptr<QMimeData> FileUriList(const std::vector<std::string>& paths);

struct DropOutcome {
  bool entered = false;  // the drag was accepted on entering
  bool dropped = false;  // the drop was accepted
  Qt::DropAction action = Qt::IgnoreAction;
};

// Drags data into window at `at` (window coordinates), moves it there and drops it.
DropOutcome DropAt(QWidget* window, const QPoint& at, const QMimeData& data,
                   Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
// The same at the centre of child, or of the window itself when child is the window.
DropOutcome DropOnto(QWidget* window, QWidget* child, const QMimeData& data,
                     Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
