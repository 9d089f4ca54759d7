#include "ui/ImageConversion.h"

#include <cstring>

namespace tolvane {

QImage ToQImage(const Bitmap24& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_BGR888);
  for (int y = 0; y < bitmap.height(); ++y) std::memcpy(image.scanLine(y), bitmap.row(y), bitmap.stride());
  return image;
}

QImage ToQImage(const Bitmap32& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* p = bitmap.row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x, p += 4) out[x] = qRgba(p[2], p[1], p[0], p[3]);
  }
  return image;
}

Bitmap24 ToBitmap24(const QImage& image) {
  const QImage bgr = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
  Bitmap24 bitmap(bgr.width(), bgr.height());
  for (int y = 0; y < bgr.height(); ++y) std::memcpy(bitmap.row(y), bgr.constScanLine(y), bitmap.stride());
  return bitmap;
}

}  // namespace tolvane
