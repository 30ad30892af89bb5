// Fixed-size windows (the dialogs, the message boxes) offer no maximise: their flags and size
// hints say so. A title bar of the toolkit's own can offer it anyway: on Wayland it draws the
// button whatever the hints (Qt 6.4.2), and pressing it marked the window maximised at its own
// size. Such a window stays as it is.
#pragma once

class QWidget;

// From now on, a maximise asked of `window` is undone at once.
void KeepFromMaximising(QWidget* window);
