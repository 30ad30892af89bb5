// ScreenReaderActive, alone in its file so that a test program can link one of its own in its
// place.
#include "screen_reader.h"

#include <QAccessible>

bool ScreenReaderActive() { return QAccessible::isActive(); }
