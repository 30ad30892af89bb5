/*
 * Turns icon resources drawn as rows of characters into images and gathers an icon's images under
 * one handle. Handles are built on first request and kept by id.
 */
#include "icons.h"

#include <map>
#include <memory>

#include "platform/resources.h"

namespace {

// The 16-colour palette: black, the eight dark colours, light grey, grey, the bright ones, white.
constexpr QRgb kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

int PaletteIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // 'c' gives 2 + 10 = 12, the palette's bright blue.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // transparent
}

}  // namespace

QImage ImageOf(const IconImage& image) {
  QImage result(image.width, image.height, QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  for (int y = 0; y < image.height; ++y) {
    const char* row = image.rows[y];
    // A row that ends early leaves its remaining pixels transparent.
    for (int x = 0; x < image.width && row[x]; ++x) {
      const int index = PaletteIndex(row[x]);
      if (index >= 0) result.setPixel(x, y, kPalette[index]);
    }
  }
  return result;
}

HICON IconFromResource(int id) {
  // Owns the handles until the program exits, so returned pointers stay valid as the map grows. A
  // missing id is not stored and is looked up again.
  static std::map<int, std::unique_ptr<IconHandle>> loaded;
  if (auto it = loaded.find(id); it != loaded.end()) return it->second.get();
  const IconResource* resource = AfxFindIconResource(id);
  if (!resource) return nullptr;
  auto handle = std::make_unique<IconHandle>();
  for (const IconImage& image : resource->images) handle->icon.addPixmap(QPixmap::fromImage(ImageOf(image)));
  return loaded.emplace(id, std::move(handle)).first->second.get();
}
