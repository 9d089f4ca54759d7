/*
 * Moves pixels between the bitmaps the imaging code works on and the QImages the window shows.
 * Where there is no alpha, whole rows are copied as bytes; with alpha, the pixels are read or
 * written one QRgb at a time. ToBitmap32 takes a preview apart into colours (ToBitmap24) and alpha
 * (AlphaOf) and joins them again, using the key colour when the alpha comes back empty.
 */
#include "ui/ImageConversion.h"

#include <cstring>

#include "export/TransparencyKey.h"

namespace tolvane {

QImage ToQImage(const Bitmap24& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_BGR888);
  // Copies stride() bytes a row, so an image line must be at least that long; QImage pads its
  // lines to 4 bytes, which makes 12 for a width of 3 pixels.
  for (int y = 0; y < bitmap.height(); ++y) std::memcpy(image.scanLine(y), bitmap.row(y), bitmap.stride());
  return image;
}

QImage ToQImage(const Bitmap32& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* p = bitmap.row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The bytes 10 20 30 FF become the pixel 0xFF302010, as qRgba takes red first.
    for (int x = 0; x < bitmap.width(); ++x, p += 4) out[x] = qRgba(p[2], p[1], p[0], p[3]);
  }
  return image;
}

Bitmap24 ToBitmap24(const QImage& image) {
  if (image.hasAlphaChannel()) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap24 bitmap(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        bitmap.setPixel(x, y, MakeColor(std::uint8_t(qRed(from[x])), std::uint8_t(qGreen(from[x])),
                                        std::uint8_t(qBlue(from[x]))));
    }
    return bitmap;
  }
  // An image already in BGR888 is shared by this assignment, not copied.
  const QImage bgr = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
  Bitmap24 bitmap(bgr.width(), bgr.height());
  for (int y = 0; y < bgr.height(); ++y) std::memcpy(bitmap.row(y), bgr.constScanLine(y), bitmap.stride());
  return bitmap;
}

QImage ToPreviewImage(const Bitmap24& bitmap, const AlphaPlane& alpha) {
  return alpha.empty() ? ToQImage(bitmap) : ToQImage(ApplyAlpha(bitmap, alpha));
}

AlphaPlane AlphaOf(const QImage& image) {
  if (!image.hasAlphaChannel()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  AlphaPlane alpha;
  // The cast comes before the product, so it is not computed in int.
  alpha.reserve(std::size_t(argb.width()) * argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) alpha.push_back(std::uint8_t(qAlpha(from[x])));
  }
  return alpha;
}

Bitmap32 ToBitmap32(const QImage& preview, TColor key) {
  return WithAlphaOrKey(ToBitmap24(preview), AlphaOf(preview), key);
}

}  // namespace tolvane
