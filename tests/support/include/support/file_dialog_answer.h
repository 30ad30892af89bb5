// Answers for the boxes a handler opens inside its own loop: the file-open dialog and the message
// box. Each answer waits for the next window of its kind, records what that window showed and ends
// it with real input. Answers of one kind are used in the order they were given.
#pragma once

#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_open_window.h"

class QWidget;

// What a file-open dialog showed when it opened.
struct FileDialogSeen {
  bool opened = false;
  std::string fileName;      // the name field
  QStringList filters;       // the entries of the filter list, as shown
  QWidget* owner = nullptr;  // the window it belongs to
};

struct FileDialogAnswer {
  std::string path;  // typed into the name field, then Enter; empty: Esc, which cancels
  // Runs first, with the dialog open, e.g. to look at what it lists.
  std::function<void(FileOpenWindow*)> inspect;
};

std::shared_ptr<const FileDialogSeen> AnswerFileDialog(FileDialogAnswer answer, int timeoutMs = 5000);
inline std::shared_ptr<const FileDialogSeen> AnswerFileDialog(const std::string& path) {
  return AnswerFileDialog(FileDialogAnswer{path, {}});
}
inline std::shared_ptr<const FileDialogSeen> CancelFileDialog() { return AnswerFileDialog(FileDialogAnswer{}); }

// The columns of each entry a file dialog lists in its current folder: name, size, type, date.
std::vector<QStringList> ListedRows(FileOpenWindow* dialog);
// Their names alone.
QStringList ListedNames(FileOpenWindow* dialog);
// Makes the entry listed as `name` the current one and presses Enter on the list; false when
// none is listed so.
bool OpenListed(FileOpenWindow* dialog, const QString& name);

// What a message box showed.
struct MessageBoxSeen {
  bool opened = false;
  std::string caption;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // the texts of its buttons
  QWidget* owner = nullptr;
};

// On the next message box: records it and clicks its first button.
std::shared_ptr<const MessageBoxSeen> AnswerMessageBox(int timeoutMs = 5000);

// Drops the answers still waiting, e.g. those given to catch a window that must not open.
void ClearAnswers();
