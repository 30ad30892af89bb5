/*
 * Runs the file-open window modally and keeps the chosen path. The folder of the last accepted
 * choice is where the next dialog starts.
 */
#include "platform/file_dialog.h"

#include <sys/stat.h>

#include <filesystem>

#include "file_open_window.h"
#include "modal.h"

namespace {

// The folder a file was last chosen in, for the next dialog of this run; kept nowhere else.
std::string g_lastFolder;

bool IsFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WorkingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  // The working folder may have been deleted, which current_path reports as an error.
  return error ? "/" : folder.native();
}

}  // namespace

CFileDialog::CFileDialog(BOOL, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""),
      m_flags(flags),
      m_filter(filter ? filter : ""),
      m_parent(parent) {}

int CFileDialog::DoModal() {
  CWnd* owner = SafeOwner(m_parent, nullptr);
  // The remembered folder is checked again each time, as it may have gone since.
  const FileOpenRequest request{ParseFileFilter(m_filter), IsFolder(g_lastFolder) ? g_lastFolder : WorkingFolder(),
                                m_fileName, (m_flags & OFN_FILEMUSTEXIST) != 0};
  FileOpenWindow dialog(request, OwnerWidget(owner));
  ModalScope scope(nullptr, owner);
  // Cancelling leaves both the path and the remembered folder as they were.
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  m_pathName = dialog.ChosenPath();
  g_lastFolder = ParentFolder(m_pathName);
  // Only the last part counts, so a dot in a folder's name does not pass for an extension: "notes"
  // with default "txt" becomes "notes.txt".
  if (!m_defaultExtension.empty() && FileExtension(LastPart(m_pathName)).empty())
    m_pathName += "." + m_defaultExtension;
  return IDOK;
}
