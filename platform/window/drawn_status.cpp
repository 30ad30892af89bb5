/*
 * Gives assistive technology an object for a status that is painted and so has no widget of its
 * own. The installed factory makes a DialogAccessible for each DialogHost it is asked about, and
 * that object adds the status after the toolkit's own children. StatusAccessible keeps no copy: it
 * reads name, area and busy flag from the DrawnStatus at each call. DrawnStatus::Set therefore
 * stores the new values first and sends its change events afterwards.
 */
#include "drawn_status.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "dialog_host.h"
#include "screen_reader.h"

namespace {

// Lives no longer than its status, which deletes it, and so than the window.
class StatusAccessible : public QAccessibleInterface {
 public:
  explicit StatusAccessible(const DrawnStatus& status) : m_status(status) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Window().windowHandle(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&Window()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? m_status.Name() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!Window().isVisible()) return {};
    // The area is in the window's client coordinates, while accessibility wants screen
    // coordinates, so only the corner is mapped and the size is kept.
    return QRect(Window().mapToGlobal(m_status.Area().topLeft()), m_status.Area().size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.busy = m_status.Busy();
    state.invisible = !Window().isVisible();
    return state;
  }

 private:
  QWidget& Window() const { return m_status.Window(); }
  const DrawnStatus& m_status;
};

// The toolkit's object for a dialog, with the dialog's drawn status after its controls.
class DialogAccessible : public QAccessibleWidget {
 public:
  explicit DialogAccessible(DialogHost& host) : QAccessibleWidget(&host, QAccessible::Dialog) {}

  int childCount() const override { return QAccessibleWidget::childCount() + (Status() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    // With three controls, childCount is 4 and index 3 is the status. Without a status, index 3
    // gives nullptr, which agrees with a childCount of 3.
    if (index == QAccessibleWidget::childCount()) return Status();
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && child == Status()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  // None once the dialog's destruction has gone past its own part, which holds the status.
  QAccessibleInterface* Status() const {
    auto* host = dynamic_cast<DialogHost*>(widget());
    return host ? host->Status().Accessible() : nullptr;
  }
};

// Returning nullptr for other objects lets the toolkit go on to its other factories.
QAccessibleInterface* DialogFactory(const QString&, QObject* object) {
  if (auto* host = dynamic_cast<DialogHost*>(object)) return new DialogAccessible(*host);
  return nullptr;
}

}  // namespace

// The accessible object holds a reference to this status, so it has to go first.
DrawnStatus::~DrawnStatus() {
  if (m_accessible) QAccessible::deleteAccessibleInterface(m_accessibleId);
}

void DrawnStatus::Set(const QRect& area, const QString& name, bool busy) {
  const bool renamed = name != m_name;
  const bool busyChanged = busy != m_busy;
  m_set = true;
  m_area = area;
  m_name = name;
  m_busy = busy;
  // Before anything has asked for the object there is nobody to tell; a later asker reads the
  // values stored above.
  if (!m_accessible || !ScreenReaderActive()) return;
  if (renamed) {
    QAccessibleEvent event(m_accessible, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  if (busyChanged) {
    QAccessible::State changed;
    // The event carries which flags changed, not their new values, so busy is set here even when
    // the work has just ended.
    changed.busy = true;
    QAccessibleStateChangeEvent event(m_accessible, changed);
    QAccessible::updateAccessibility(&event);
  }
}

QAccessibleInterface* DrawnStatus::Accessible() {
  // Until the first Set there is no status, and the dialog does not count one among its children.
  if (!m_set) return nullptr;
  if (!m_accessible) {
    m_accessible = new StatusAccessible(*this);
    m_accessibleId = QAccessible::registerAccessibleInterface(m_accessible);
  }
  return m_accessible;
}

void InstallDialogAccessibility() {
  static const bool installed = (QAccessible::installFactory(&DialogFactory), true);
  (void)installed;
}
