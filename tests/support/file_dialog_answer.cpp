/*
 * Queues answers for modal windows that open later and carries each out from a timer, while the
 * window's own loop runs. AnswerFileDialog and AnswerMessageBox hand Expect a test for the kind of
 * window and an action, then return at once with a shared record that the action fills when such a
 * window appears. Poll matches the active modal window against the queue, which is file-wide
 * state, as is the list of windows already answered.
 */
#include "support/file_dialog_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// clock starts when the answer is queued, so one waiting behind others uses up its own time
// meanwhile.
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
  // Entries of destroyed windows have turned null; dropping them keeps the list from growing.
  std::erase_if(g_answered, [](const QPointer<QWidget>& each) { return each.isNull(); });
  for (const QPointer<QWidget>& each : g_answered)
    if (each == window) return true;
  return false;
}

// One timer serves every pending answer, so answers of one kind go in the order given. It fires
// inside the nested loop of the window it answers.
void Poll() {
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    // With a timeout of 5000, an answer is kept at 5000 ms and fails the test at 5001.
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
      // Copied out, and its entry erased, before it runs: a test's inspect callback may queue or
      // clear answers, which would invalidate the iterator and the stored function.
      const std::function<void(QWidget*)> act = it->act;
      g_pending.erase(it);
      g_answered.emplace_back(modal);
      act(modal);
      break;
    }
  }
  // Looked at after act, so an answer queued during it keeps the timer running.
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
  // A running timer is left alone, since starting it again would put off its next tick.
  if (!g_poll->isActive()) g_poll->start(10);
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

std::shared_ptr<const FileDialogSeen> AnswerFileDialog(FileDialogAnswer answer, int timeoutMs) {
  auto seen = std::make_shared<FileDialogSeen>();
  Expect([](QWidget* window) { return dynamic_cast<FileOpenWindow*>(window) != nullptr; },
         [seen, answer = std::move(answer)](QWidget* window) {
           auto* dialog = dynamic_cast<FileOpenWindow*>(window);
           QLineEdit* nameField = dialog->NameField();
           QComboBox* filterList = dialog->FilterList();
           seen->opened = true;
           // Read before inspect runs and before the path is typed over it, so this is the name
           // the dialog opened with.
           seen->fileName = Utf8(nameField->text());
           for (int i = 0; i < filterList->count(); ++i) seen->filters << filterList->itemText(i);
           seen->owner = dialog->parentWidget();
           if (answer.inspect) answer.inspect(dialog);
           if (answer.path.empty()) {
             QTest::keyClick(dialog, Qt::Key_Escape);
             return;
           }
           nameField->setFocus();
           nameField->setText(QString::fromStdString(answer.path));
           QTest::keyClick(nameField, Qt::Key_Return);
         },
         timeoutMs);
  return seen;
}

std::vector<QStringList> ListedRows(FileOpenWindow* dialog) {
  std::vector<QStringList> rows;
  QTreeWidget* view = dialog->FolderView();
  for (int row = 0; row < view->topLevelItemCount(); ++row) {
    QStringList columns;
    for (int column = 0; column < view->columnCount(); ++column) columns << view->topLevelItem(row)->text(column);
    rows.push_back(columns);
  }
  return rows;
}

QStringList ListedNames(FileOpenWindow* dialog) {
  QStringList names;
  // first() needs the view to have at least one column.
  for (const QStringList& row : ListedRows(dialog)) names << row.first();
  return names;
}

bool OpenListed(FileOpenWindow* dialog, const QString& name) {
  QTreeWidget* view = dialog->FolderView();
  const QList<QTreeWidgetItem*> found = view->findItems(name, Qt::MatchExactly);
  // Two entries of the same name are refused as well, as nothing tells which one is meant.
  if (found.size() != 1) return false;
  view->setFocus();
  view->setCurrentItem(found.first());
  QTest::keyClick(view, Qt::Key_Return);
  return true;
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
           // Without buttons there is no first() to click, so Esc is sent instead.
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
  // g_answered is kept, so a window still closing does not use up an answer queued after this.
  g_pending.clear();
  if (g_poll) g_poll->stop();
}
