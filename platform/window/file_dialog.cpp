#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QStringList>

#include "platform/file_filter.h"
#include "platform/modal.h"
#include "platform/qt_text.h"

namespace {

QString QtFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& pattern : filter.patterns) patterns << FromPath(pattern);
  return FromAnsi(filter.display) + QStringLiteral(" (") + patterns.join(QChar(' ')) + QChar(')');
}

// Lists the files a name pattern matches ("*.*" every name, also one without a dot), leaving the
// filter list as it is: choosing an entry there lists by that entry again. The toolkit's own
// dialog lists through its one QFileSystemModel child, found here by type: no API (checked on
// Qt 6.4.2; pinned by ToolkitReliance.FileDialogsModel* and ToolkitReliance/FileDialogWidget).
void ListMatching(QFileDialog& dialog, const QString& name) {
  const QString pattern = name == QStringLiteral("*.*") ? QStringLiteral("*") : name;
  if (auto* files = dialog.findChild<QFileSystemModel*>())
    files->setNameFilters({pattern});
  else
    dialog.setNameFilter(pattern);
}

// A file name typed as a pattern ("*.log") lists the files it matches instead of being chosen.
class OpenDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    const QStringList chosen = selectedFiles();
    const QString name = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
    if (IsFileNamePattern(ToPath(name))) {
      ListMatching(*this, name);
      return;
    }
    QFileDialog::accept();
  }
};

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
  OpenDialog dialog(OwnerWidget(owner));
  // The toolkit's own dialog behaves the same on every desktop and can take the name of a file
  // that does not exist yet.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const FileFilter& filter : ParseFileFilter(m_filter)) filters << QtFilter(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!m_fileName.empty()) dialog.selectFile(FromPath(m_fileName));
  // An initial name that is a pattern chooses what is listed first.
  if (IsFileNamePattern(m_fileName)) ListMatching(dialog, FromPath(m_fileName));

  ModalScope scope(nullptr, owner);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  m_pathName = ToPath(dialog.selectedFiles().first());
  if (!m_defaultExtension.empty() && QFileInfo(FromPath(m_pathName)).suffix().isEmpty())
    m_pathName += "." + m_defaultExtension;
  return IDOK;
}
