/*
 * Builds a dialog's controls from its template items and carries their notifications back to the
 * dialog. CreateControl makes the CWnd first, then the binding that refers to it, and last sets
 * focus and visibility on the binding's widget. From then on a binding reports through Notify,
 * which goes to the host's Dispatch.
 */
#include "control_bindings.h"

#include "dialog_host.h"
#include "platform/controls.h"

ControlBinding::ControlBinding(CWnd& wnd, DialogHost& host, int id, QWidget* widget)
    : WindowBinding(wnd), m_host(host), m_id(id), m_widget(widget) {
  widget->setAcceptDrops(false);  // drops go to the dialog, as the window that accepts them
}

// Deleting the widget takes it off its Qt parent's list of children, so the parent does not delete
// it again; a binding must go before that parent does.
ControlBinding::~ControlBinding() { delete m_widget; }

void ControlBinding::Notify(UINT code) {
  // The id fills the low word and the code the high one: id 5 with code 1 gives 0x10005.
  m_host.Dispatch(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(m_id), code), reinterpret_cast<LPARAM>(&Wnd()));
}

DialogControl CreateControl(DialogHost& host, const DialogItemTemplate& item, const DialogUnits& units) {
  DialogControl control;
  switch (item.controlClass) {
    case ControlClass::Button:
      control.wnd = std::make_unique<CButton>();
      control.binding = CreateButton(*control.wnd, host, item, units, &host);
      break;
    case ControlClass::Static:
      control.wnd = std::make_unique<CStatic>();
      control.binding = CreateStatic(*control.wnd, host, item, units, &host);
      break;
    case ControlClass::ComboBox:
      control.wnd = std::make_unique<CComboBox>();
      control.binding = CreateComboBox(*control.wnd, host, item, units, &host);
      break;
    case ControlClass::ListBox:
      control.wnd = std::make_unique<CListBox>();
      control.binding = CreateListBox(*control.wnd, host, item, units, &host);
      break;
    case ControlClass::Edit:
      control.wnd = std::make_unique<CEdit>();
      control.binding = CreateEdit(*control.wnd, host, item, units, &host);
      break;
  }
  QWidget* widget = control.binding->Widget();
  const bool groupBox = item.controlClass == ControlClass::Button && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
  // Statics and group boxes keep the policy they were created with. Without WS_TABSTOP a control
  // takes focus by click only, which also leaves it out of the host's tab chain.
  if (item.controlClass != ControlClass::Static && !groupBox)
    widget->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  widget->setVisible(item.style & WS_VISIBLE);
  return control;
}
