/*
 * Lets the user choose a file from a folder listing or by typing its name. ShowFolder reads a
 * folder into m_entries and ShowEntries turns those that match the patterns into rows, each
 * holding the index of its entry. OpenEntry and OpenNamed then either move to another folder or
 * store the path in m_chosen and accept. File names are kept as bytes and only shown as text, so
 * BytesOf finds the bytes behind what the name field holds.
 */
#include "file_open_window.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <utility>

#include "file_columns.h"
#include "qt_text.h"

namespace {

enum Column { kName, kSize, kType, kModified };

constexpr char kNoSuchFile[] = "ファイルが見つかりません。ファイル名を確認してください。";
constexpr char kCannotOpenFolder[] = "このフォルダーは開けません。";

// The folder's entries: Enter opens the current one, Backspace goes up, and neither reaches the
// dialog, whose default button would open what the name field holds as well.
class FolderList : public QTreeWidget {
 public:
  FolderList(std::function<void()> onEnter, std::function<void()> onBackspace)
      : m_onEnter(std::move(onEnter)), m_onBackspace(std::move(onBackspace)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // Without a current row there is nothing to open, and Enter takes the base class's way.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentItem()) {
      m_onEnter();
    } else if (key == Qt::Key_Backspace) {
      m_onBackspace();
    } else {
      QTreeWidget::keyPressEvent(event);
    }
  }

 private:
  std::function<void()> m_onEnter;
  std::function<void()> m_onBackspace;
};

// The name takes the room the other columns, each as wide as its texts, leave.
void SetUpColumns(QTreeWidget& view) {
  view.setColumnCount(4);
  view.setHeaderLabels({FromAnsi("名前"), FromAnsi("サイズ"), FromAnsi("種類"), FromAnsi("更新日時")});
  view.setRootIsDecorated(false);
  view.setUniformRowHeights(true);
  view.setAllColumnsShowFocus(true);
  view.setTextElideMode(Qt::ElideMiddle);
  view.header()->setStretchLastSection(false);
  view.header()->setSectionResizeMode(kName, QHeaderView::Stretch);
}

QLabel* LabelFor(const char* text, QWidget* buddy) {
  auto* label = new QLabel(FromAnsi(text));
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The callbacks given to the list read m_view only when a key is pressed, by which time it is set.
// The filters are filled in before their signal is connected, so that doing so lists nothing, and
// StartAt comes last because it uses the finished widgets.
FileOpenWindow::FileOpenWindow(const FileOpenRequest& request, QWidget* parent)
    : QDialog(parent),
      m_filters(request.filters),
      m_mustExist(request.mustExist),
      m_folderField(new QLineEdit),
      m_view(new FolderList([this] { OpenEntry(m_view->currentItem()); }, [this] { GoUp(); })),
      m_name(new QLineEdit),
      m_filterList(new QComboBox) {
  setWindowTitle(FromAnsi("ファイルを開く"));
  if (parent) setFont(parent->font());  // a window of its own does not take its owner's font by itself

  m_folderField->setReadOnly(true);
  auto* up = new QToolButton;
  up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up->setToolTip(FromAnsi("1 つ上のフォルダーへ"));
  SetUpColumns(*m_view);
  for (const FileFilter& filter : m_filters) m_filterList->addItem(FromAnsi(filter.display));
  auto* open = new QPushButton(FromAnsi("開く(&O)"));
  open->setDefault(true);
  auto* cancel = new QPushButton(FromAnsi("キャンセル"));

  // The widgets are made without a parent; adding them to this layout makes the window their
  // owner.
  auto* layout = new QGridLayout(this);
  layout->addWidget(LabelFor("ファイルの場所(&I):", m_folderField), 0, 0);
  layout->addWidget(m_folderField, 0, 1);
  layout->addWidget(up, 0, 2);
  layout->addWidget(m_view, 1, 0, 1, 3);
  layout->addWidget(LabelFor("ファイル名(&N):", m_name), 2, 0);
  layout->addWidget(m_name, 2, 1);
  layout->addWidget(open, 2, 2);
  layout->addWidget(LabelFor("ファイルの種類(&T):", m_filterList), 3, 0);
  layout->addWidget(m_filterList, 3, 1);
  layout->addWidget(cancel, 3, 2);
  const QFontMetrics metrics(font());
  resize(metrics.averageCharWidth() * 80, metrics.height() * 26);

  connect(up, &QToolButton::clicked, this, [this] { GoUp(); });
  connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenEntry(item); });
  connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // A folder, or no current row at all, leaves the name field as it is.
    const FolderEntry* entry = EntryOf(item);
    if (entry && !entry->isFolder) m_name->setText(ShownPath(entry->name));
  });
  connect(m_filterList, &QComboBox::currentIndexChanged, this, [this] {
    // Typed patterns take precedence in ShowEntries, so the newly picked filter would have no
    // effect while they remained.
    m_typedPatterns.clear();
    ShowEntries();
  });
  connect(open, &QPushButton::clicked, this, [this] { OpenNamed(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  StartAt(request.folder, request.fileName);
}

void FileOpenWindow::StartAt(std::string folder, std::string name) {
  // An initial name with a folder part starts in that folder.
  if (name.find('/') != std::string::npos) {
    const std::string path = ResolveTypedPath(folder, name);
    folder = ParentFolder(path);
    name = LastPart(path);
  }
  // Set before the folder is shown, so that its first listing is already filtered by it.
  if (IsFileNamePattern(name)) m_typedPatterns = {name};
  // A folder that cannot be listed still becomes the current one, with no rows: typed names are
  // resolved against it and going up starts from it.
  if (!ShowFolder(folder)) {
    m_folder = folder;
    m_folderField->setText(ShownPath(folder));
  }
  m_name->setText(ShownPath(name));
  m_name->setFocus();
}

// Folder, entries and rows change only once the listing has succeeded; on failure the window stays
// as it was and the caller decides whether to warn.
bool FileOpenWindow::ShowFolder(const std::string& folder) {
  std::optional<std::vector<FolderEntry>> entries = ListFolder(folder);
  if (!entries) return false;
  m_folder = folder;
  m_entries = std::move(*entries);
  m_folderField->setText(ShownPath(folder));
  ShowEntries();
  return true;
}

void FileOpenWindow::ShowEntries() {
  static const std::vector<std::string> kEveryName = {"*"};
  const int filter = m_filterList->currentIndex();
  // A typed pattern comes first, then the selected filter. The index is -1 when the request
  // brought no filters, and then every name is shown.
  const std::vector<std::string>& patterns = !m_typedPatterns.empty() ? m_typedPatterns
                                             : filter >= 0 ? m_filters[static_cast<std::size_t>(filter)].patterns
                                                           : kEveryName;
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  QList<QTreeWidgetItem*> items;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const FolderEntry& entry = m_entries[i];
    const auto matches = [&entry](const std::string& pattern) { return MatchesFileNamePattern(pattern, entry.name); };
    // Folders stay whatever the patterns say, as they are the way to other files.
    if (!entry.isFolder && std::none_of(patterns.begin(), patterns.end(), matches)) continue;
    auto* item = new QTreeWidgetItem;
    item->setText(kName, ShownPath(entry.name));
    item->setIcon(kName, entry.isFolder ? folderIcon : fileIcon);
    // Skipped entries make row numbers and entry indices differ: if entry 1 is filtered out, entry
    // 2 stands in row 1, so the row carries its index.
    item->setData(kName, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(i)));
    if (entry.hasStatus && !entry.isFolder) item->setText(kSize, FromAnsi(FileSizeText(entry.size)));
    item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kType, FromAnsi(FileTypeText(entry)));
    if (entry.hasStatus) item->setText(kModified, FromAnsi(FileTimeText(entry.modified)));
    items << item;
  }
  // The old rows hold indices into the entries they were made from, so they are replaced as a
  // whole.
  m_view->clear();
  m_view->addTopLevelItems(items);
  // Each column as wide as its widest text, and a gap to the next.
  const int gap = m_view->fontMetrics().averageCharWidth() * 2;
  // The name column is left out because it stretches over the remaining width.
  for (const int column : {kSize, kType, kModified}) {
    m_view->resizeColumnToContents(column);
    m_view->header()->resizeSection(column, m_view->header()->sectionSize(column) + gap);
  }
}

void FileOpenWindow::OpenNamed() {
  const QString text = m_name->text();
  if (text.isEmpty()) {  // a folder chosen in the list leaves the name as it is
    OpenEntry(m_view->currentItem());
    return;
  }
  const std::string path = ResolveTypedPath(m_folder, BytesOf(text));
  const std::string name = LastPart(path);
  if (IsFileNamePattern(name)) {
    const std::string folder = ParentFolder(path);
    // If the pattern's folder cannot be shown, the patterns and the list stay as they were.
    if (folder != m_folder && !ShowFolder(folder)) return Warn(folder, kCannotOpenFolder);
    m_typedPatterns = {name};
    // ShowFolder, where it ran, has filtered by the previous patterns, so the rows are made again.
    ShowEntries();
    m_name->setText(ShownPath(name));
    return;
  }
  struct stat status {};
  // stat follows symbolic links, so a link to a folder is opened like the folder. Any failure of
  // stat counts as a missing file.
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    if (!ShowFolder(path)) return Warn(path, kCannotOpenFolder);
    // The field shows the typed pattern still in force, or becomes empty, instead of keeping the
    // folder's name.
    m_name->setText(m_typedPatterns.empty() ? QString() : ShownPath(m_typedPatterns.front()));
    return;
  }
  // Where the file need not exist, a new name is accepted as it stands.
  if (m_mustExist && !exists) return Warn(path, kNoSuchFile);
  m_chosen = path;
  accept();
}

void FileOpenWindow::GoUp() {
  // A failed ShowFolder leaves m_folder alone, so the warning names the same parent that was
  // tried.
  if (!ShowFolder(ParentFolder(m_folder))) Warn(ParentFolder(m_folder), kCannotOpenFolder);
}

void FileOpenWindow::OpenEntry(QTreeWidgetItem* item) {
  const FolderEntry* entry = EntryOf(item);
  if (!entry) return;
  // Taken before ShowFolder, which replaces m_entries and leaves `entry` pointing at nothing
  // valid.
  const std::string path = ResolveTypedPath(m_folder, entry->name);
  if (entry->isFolder) {
    if (!ShowFolder(path)) Warn(path, kCannotOpenFolder);
    return;
  }
  m_chosen = path;
  accept();
}

// A name whose bytes do not survive being shown as text cannot be had back from the field, so the
// entries are searched. An entry with exactly the typed bytes wins, even after one that merely
// looks the same; next comes the first that is shown as this text, and otherwise the typed bytes
// stand, as for a new file.
std::string FileOpenWindow::BytesOf(const QString& text) const {
  std::string typed = ToPath(text);
  const FolderEntry* shownSo = nullptr;
  for (const FolderEntry& entry : m_entries) {
    if (entry.name == typed) return typed;
    if (!shownSo && ShownPath(entry.name) == text) shownSo = &entry;
  }
  return shownSo ? shownSo->name : typed;
}

// The pointer goes into m_entries and holds only until another folder is shown. A null item gives
// nullptr, so callers can pass the list's current item unchecked.
const FolderEntry* FileOpenWindow::EntryOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const qulonglong index = item->data(kName, Qt::UserRole).toULongLong();
  return index < m_entries.size() ? &m_entries[index] : nullptr;
}

void FileOpenWindow::Warn(const std::string& path, const char* problem) {
  QMessageBox::warning(this, windowTitle(), ShownPath(path) + QChar('\n') + FromAnsi(problem));
}
