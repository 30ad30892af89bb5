// A status that a window draws itself into its client area, where no control stands, told to
// assistive technology: a name, and busy while the work it shows runs. The window's accessible
// object lists it as its last child.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

class DrawnStatus {
 public:
  explicit DrawnStatus(QWidget& window) : m_window(window) {}
  ~DrawnStatus();
  DrawnStatus(const DrawnStatus&) = delete;
  DrawnStatus& operator=(const DrawnStatus&) = delete;

  // Replaces what the status says; assistive technology that asked about it hears of a change.
  void Set(const QRect& area, const QString& name, bool busy);

  // Its accessible object, made when first asked for; nullptr while the window has none.
  QAccessibleInterface* Accessible();

  QWidget& Window() const { return m_window; }
  const QRect& Area() const { return m_area; }
  const QString& Name() const { return m_name; }
  bool Busy() const { return m_busy; }

 private:
  QWidget& m_window;
  bool m_set = false;
  QRect m_area;
  QString m_name;
  bool m_busy = false;
  QAccessibleInterface* m_accessible = nullptr;  // owned by the toolkit once registered
  QAccessible::Id m_accessibleId = 0;
};

// The accessible objects of the framework's dialogs, which list their drawn status; installed
// once, before the first dialog is asked about.
void InstallDialogAccessibility();
