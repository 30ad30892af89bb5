// What assistive technology calls a dialog's controls, all taken from its template.
#pragma once

#include <span>
#include <vector>

#include "control_bindings.h"

// A control that shows no text of its own (edit, list box, combo box) is named by the static text
// that labels it, else by the name its template gives it; a group box's title describes the
// controls inside its frame. `controls` are the widgets of `items`, in the same order.
void NameControls(QWidget& dialog, std::span<const DialogItemTemplate> items,
                  const std::vector<DialogControl>& controls);
