// The window behind CFileDialog: one folder listed in columns, a name field, a filter list. Names
// and paths are bytes throughout; only what is shown of them is decoded.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "file_filter.h"
#include "folder_listing.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

struct FileOpenRequest {
  std::vector<FileFilter> filters;
  std::string folder;    // where it starts
  std::string fileName;  // the name field's first text; a pattern lists what it matches
  bool mustExist = false;
};

class FileOpenWindow : public QDialog {
 public:
  FileOpenWindow(const FileOpenRequest& request, QWidget* parent);

  // Lists folder (a clean absolute path); false when it cannot be read, and the listing stays.
  bool ShowFolder(const std::string& folder);
  const std::string& Folder() const { return m_folder; }
  // After the window was accepted: the chosen file's full path.
  const std::string& ChosenPath() const { return m_chosen; }

  QLineEdit* NameField() const { return m_name; }
  QComboBox* FilterList() const { return m_filterList; }
  QTreeWidget* FolderView() const { return m_view; }

 private:
  void StartAt(std::string folder, std::string name);
  // What the name field names (the current entry when it is empty): a folder is entered, a
  // pattern lists what it matches, a file's name ends the window.
  void OpenNamed();
  // Enter on the list, or a double click: a folder is entered, a file ends the window.
  void OpenEntry(QTreeWidgetItem* item);
  void GoUp();
  void ShowEntries();
  // The bytes the user means by text: a listed name shown so is that entry's bytes.
  std::string BytesOf(const QString& text) const;
  const FolderEntry* EntryOf(QTreeWidgetItem* item) const;
  void Warn(const std::string& path, const char* problem);

  std::vector<FileFilter> m_filters;
  std::vector<std::string> m_typedPatterns;  // a typed pattern, while it lists in place of the filter
  bool m_mustExist;
  std::string m_folder;
  std::vector<FolderEntry> m_entries;
  std::string m_chosen;
  QLineEdit* m_folderField;
  QTreeWidget* m_view;
  QLineEdit* m_name;
  QComboBox* m_filterList;
};
