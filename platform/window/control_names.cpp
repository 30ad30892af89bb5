#include "control_names.h"

#include <QComboBox>
#include <QLabel>

#include <optional>

#include "qt_text.h"

namespace {

bool IsGroupBox(const DialogItemTemplate& item) {
  return item.controlClass == ControlClass::Button && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsLabel(const DialogItemTemplate& item) {
  return item.controlClass == ControlClass::Static && (item.style & SS_TYPEMASK) != SS_ICON;
}

bool ShowsNoTextOfItsOwn(const DialogItemTemplate& item) {
  return item.controlClass == ControlClass::Edit || item.controlClass == ControlClass::ListBox ||
         item.controlClass == ControlClass::ComboBox;
}

// The static text that labels item `index`: the nearest one before it in template order, which
// runs round from the last item to the first as the tab order does. Buttons, group boxes and
// icons name themselves and may stand between; another control that needs a name may not.
std::optional<std::size_t> LabelOf(std::span<const DialogItemTemplate> items, std::size_t index) {
  for (std::size_t step = 1; step < items.size(); ++step) {
    const std::size_t at = (index + items.size() - step) % items.size();
    if (IsLabel(items[at])) return at;
    if (ShowsNoTextOfItsOwn(items[at])) return std::nullopt;
  }
  return std::nullopt;
}

bool Inside(const DialogItemTemplate& inner, const DialogItemTemplate& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

// A label names its control, and the control points back to it, as a screen reader asks.
void TieLabel(QLabel& label, QWidget& control) {
  control.setAccessibleName(label.text().remove(QChar('&')));
  label.setBuddy(&control);
}

}  // namespace

void NameControls(QWidget& dialog, std::span<const DialogItemTemplate> items,
                  const std::vector<DialogControl>& controls) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DialogItemTemplate& item = items[i];
    QWidget& widget = *controls[i].binding->Widget();
    if (IsGroupBox(item)) {
      for (std::size_t j = 0; j < items.size(); ++j)
        if (j != i && !IsGroupBox(items[j]) && Inside(items[j], item))
          controls[j].binding->Widget()->setAccessibleDescription(FromAnsi(item.text ? item.text : ""));
      continue;
    }
    if (!ShowsNoTextOfItsOwn(item)) continue;
    if (const std::optional<std::size_t> label = LabelOf(items, i)) {
      if (auto* shown = qobject_cast<QLabel*>(controls[*label].binding->Widget())) TieLabel(*shown, widget);
    } else if (item.accessibleName) {
      widget.setAccessibleName(FromAnsi(item.accessibleName));
      // A combo box's accessible name is its text here; a screen reader names it by the label
      // tied to it, so its own name goes into a label that is never shown. That the toolkit
      // reports a hidden buddy label as labelling it is no API (checked on Qt 6.4.2; pinned by
      // ToolkitReliance.ComboBoxIsNamedByItsTextAndLabelledByAHiddenBuddyLabel).
      if (qobject_cast<QComboBox*>(&widget)) {
        auto* unseen = new QLabel(&dialog);
        unseen->setText(FromAnsi(item.accessibleName));
        unseen->setGeometry(widget.geometry());  // where it would stand, over nothing else
        unseen->hide();
        TieLabel(*unseen, widget);
      }
    }
  }
}
