// Kept apart from the icons the windows show, so that only the build's icon writer links it.
#include "platform/icon_file.h"

#include <QColor>
#include <QFile>

#include "icons.h"
#include "platform/resources.h"
#include "qt_text.h"

namespace {

// The largest square image of the icon whose size divides `size`; nullptr when none does.
const IconImage* ImageDividing(const IconResource& resource, int size) {
  const IconImage* largest = nullptr;
  for (const IconImage& image : resource.images) {
    const bool fits = image.width == image.height && image.width > 0 && size % image.width == 0;
    if (fits && (!largest || image.width > largest->width)) largest = &image;
  }
  return largest;
}

// Each pixel of `image` as a factor x factor square.
QImage Enlarged(const QImage& image, int factor) {
  QImage result(image.width() * factor, image.height() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x) result.setPixel(x, y, image.pixel(x / factor, y / factor));
  return result;
}

QString SvgOf(const QImage& image) {
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\""
                    " shape-rendering=\"crispEdges\">\n")
                    .arg(image.width())
                    .arg(image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width();) {
      const QRgb colour = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == colour) ++end;
      // The icon images are opaque wherever they are not transparent.
      if (qAlpha(colour) != 0)
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                   .arg(x)
                   .arg(y)
                   .arg(end - x)
                   .arg(QColor(colour).name());
      x = end;
    }
  }
  return svg + QStringLiteral("</svg>\n");
}

}  // namespace

BOOL AfxSaveIconImage(UINT iconId, int size, const char* pngPath) {
  const IconResource* resource = AfxFindIconResource(static_cast<int>(iconId));
  if (!resource || size <= 0) return FALSE;
  const IconImage* image = ImageDividing(*resource, size);
  if (!image) return FALSE;
  // Qt's PNG writer puts no time and no text into the file (checked on Qt 6.4.2), so the same
  // image gives the same bytes and the package stays reproducible.
  return Enlarged(ImageOf(*image), size / image->width).save(FromPath(pngPath), "PNG") ? TRUE : FALSE;
}

BOOL AfxSaveIconSvg(UINT iconId, const char* svgPath) {
  const IconResource* resource = AfxFindIconResource(static_cast<int>(iconId));
  if (!resource) return FALSE;
  const IconImage* largest = nullptr;
  for (const IconImage& image : resource->images)
    if (!largest || image.width * image.height > largest->width * largest->height) largest = &image;
  if (!largest) return FALSE;
  QFile file(FromPath(svgPath));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FALSE;
  const QByteArray bytes = SvgOf(ImageOf(*largest)).toUtf8();
  return file.write(bytes) == bytes.size() && file.flush() ? TRUE : FALSE;
}
