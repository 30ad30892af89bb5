// Kept apart from the icons the windows show, so that only the build's icon writer links it.
#include "platform/icon_file.h"

#include "icons.h"
#include "platform/resources.h"
#include "qt_text.h"

BOOL AfxSaveIconImage(UINT iconId, int size, const char* pngPath) {
  const IconResource* resource = AfxFindIconResource(static_cast<int>(iconId));
  if (!resource) return FALSE;
  for (const IconImage& image : resource->images) {
    // The image drawn at that size, never another one scaled to it.
    if (image.width == size && image.height == size)
      return ImageOf(image).save(FromPath(pngPath), "PNG") ? TRUE : FALSE;
  }
  return FALSE;
}
