// Icons built from the program's icon resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/message_map.h"
#include "platform/resources.h"

struct IconHandle {
  QIcon icon;
  QPixmap Pixmap(int size) const { return icon.pixmap(size, size); }
};

// The icon of resource `id` with all its images; the same handle each time, nullptr if missing.
HICON IconFromResource(int id);
// One image of an icon resource, transparent where the image is.
QImage ImageOf(const IconImage& image);
