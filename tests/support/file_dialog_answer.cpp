#include "tests/support/file_dialog_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct PendingAnswer {
  std::function<bool(QWidget*)> matches;
  std::function<void(QWidget*)> act;
  QElapsedTimer clock;
  int timeoutMs;
};

std::deque<PendingAnswer> g_pending;
std::vector<QPointer<QWidget>> g_answered;  // a window is answered once, even while it closes
QTimer* g_poll = nullptr;

bool Answered(QWidget* window) {
  std::erase_if(g_answered, [](const QPointer<QWidget>& each) { return each.isNull(); });
  for (const QPointer<QWidget>& each : g_answered)
    if (each == window) return true;
  return false;
}

// One timer serves every pending answer, so answers of one kind go in the order given. It fires
// inside the nested loop of the window it answers.
void Poll() {
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    if (it->clock.elapsed() <= it->timeoutMs) {
      ++it;
      continue;
    }
    ADD_FAILURE() << "no window opened to answer";
    it = g_pending.erase(it);
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal->isVisible() && !Answered(modal)) {
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
      if (!it->matches(modal)) continue;
      const std::function<void(QWidget*)> act = it->act;
      g_pending.erase(it);
      g_answered.emplace_back(modal);
      act(modal);
      break;
    }
  }
  if (g_pending.empty()) g_poll->stop();
}

void Expect(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act, int timeoutMs) {
  PendingAnswer pending{std::move(matches), std::move(act), QElapsedTimer(), timeoutMs};
  pending.clock.start();
  g_pending.push_back(std::move(pending));
  if (!g_poll) {
    g_poll = new QTimer;
    QObject::connect(g_poll, &QTimer::timeout, Poll);
  }
  if (!g_poll->isActive()) g_poll->start(10);
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

QLineEdit* FileNameField(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QComboBox* FilterList(QFileDialog* dialog) { return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

QListView* FolderView(QFileDialog* dialog) { return dialog->findChild<QListView*>(QStringLiteral("listView")); }

std::shared_ptr<const FileDialogSeen> AnswerFileDialog(FileDialogAnswer answer, int timeoutMs) {
  auto seen = std::make_shared<FileDialogSeen>();
  Expect([](QWidget* window) { return qobject_cast<QFileDialog*>(window) != nullptr; },
         [seen, answer = std::move(answer)](QWidget* window) {
           auto* dialog = qobject_cast<QFileDialog*>(window);
           auto* nameField = FileNameField(dialog);
           seen->opened = true;
           seen->title = Utf8(dialog->windowTitle());
           seen->fileName = nameField ? Utf8(nameField->text()) : std::string();
           if (auto* filterList = FilterList(dialog))
             for (int i = 0; i < filterList->count(); ++i) seen->filters << filterList->itemText(i);
           seen->selectedFilter = Utf8(dialog->selectedNameFilter());
           seen->owner = dialog->parentWidget();
           if (answer.inspect) answer.inspect(dialog);
           if (answer.path.empty() || !nameField) {
             QTest::keyClick(dialog, Qt::Key_Escape);
             return;
           }
           // The text is set whole: typed key by key, the name field's completer would open a
           // list that takes the Enter.
           nameField->setFocus();
           nameField->setText(QString::fromStdString(answer.path));
           QTest::keyClick(nameField, Qt::Key_Return);
         },
         timeoutMs);
  return seen;
}

QStringList ListedNames(QFileDialog* dialog, const QStringList& expected, int timeoutMs) {
  QListView* view = FolderView(dialog);
  if (!view || !view->model()) return {};
  const auto listed = [view] {
    QStringList names;
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row)
      names << view->model()->index(row, 0, folder).data().toString();
    return names;
  };
  QElapsedTimer clock;
  clock.start();
  const auto hasAll = [&] {
    const QStringList names = listed();
    for (const QString& name : expected)
      if (!names.contains(name)) return false;
    return true;
  };
  while (!hasAll() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return listed();
}

QStringList OfferedNames(QFileDialog* dialog, const QStringList& expected) {
  ListedNames(dialog, expected);
  QListView* view = FolderView(dialog);
  QStringList names;
  if (!view || !view->model()) return names;
  const QModelIndex folder = view->rootIndex();
  for (int row = 0; row < view->model()->rowCount(folder); ++row) {
    const QModelIndex index = view->model()->index(row, 0, folder);
    if (!view->isRowHidden(row) && (index.flags() & Qt::ItemIsEnabled)) names << index.data().toString();
  }
  return names;
}

std::shared_ptr<const MessageBoxSeen> AnswerMessageBox(int timeoutMs) {
  auto seen = std::make_shared<MessageBoxSeen>();
  Expect([](QWidget* window) { return qobject_cast<QMessageBox*>(window) != nullptr; },
         [seen](QWidget* window) {
           auto* box = qobject_cast<QMessageBox*>(window);
           seen->opened = true;
           seen->caption = Utf8(box->windowTitle());
           seen->text = Utf8(box->text());
           seen->icon = box->icon();
           for (QAbstractButton* button : box->buttons()) seen->buttons << button->text();
           seen->owner = box->parentWidget();
           if (box->buttons().isEmpty()) {
             QTest::keyClick(box, Qt::Key_Escape);
             return;
           }
           QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
         },
         timeoutMs);
  return seen;
}

void ClearAnswers() {
  g_pending.clear();
  if (g_poll) g_poll->stop();
}
