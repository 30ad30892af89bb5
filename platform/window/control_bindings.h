// The controls of a dialog: each binding owns its Qt widget, answers its control messages and
// turns the widget's signals into notifications to the dialog.
#pragma once

#include <memory>

#include "platform/resources.h"
#include "window_binding.h"

class DialogHost;
class DialogUnits;

class ControlBinding : public WindowBinding {
 public:
  ControlBinding(CWnd& wnd, DialogHost& host, int id, QWidget* widget);
  ~ControlBinding() override;

  QWidget* Widget() const override { return m_widget; }
  int ControlId() const override { return m_id; }

 protected:
  // Sends WM_COMMAND with this control's id and the code to the dialog.
  void Notify(UINT code);

 private:
  DialogHost& m_host;
  int m_id;
  QWidget* m_widget;
};

// A control and the CWnd the program addresses it by.
struct DialogControl {
  std::unique_ptr<CWnd> wnd;
  std::unique_ptr<ControlBinding> binding;
};

// One per control class; the widget is made a child of parent.
using ControlFactory = std::unique_ptr<ControlBinding>(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                                       const DialogUnits& units, QWidget* parent);
ControlFactory CreateButton;
ControlFactory CreateStatic;
ControlFactory CreateComboBox;
ControlFactory CreateListBox;
ControlFactory CreateEdit;

DialogControl CreateControl(DialogHost& host, const DialogItemTemplate& item, const DialogUnits& units);
