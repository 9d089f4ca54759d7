#pragma once
#include <QColor>
#include <QImage>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

// The window keeps previews as QImages in blue-green-red byte order, the same
// bytes as a Bitmap24, so the two convert by copying rows.
QImage ToQImage(const Bitmap24& bitmap);
// Blue, green, red, alpha bytes into an image with a straight alpha channel.
QImage ToQImage(const Bitmap32& bitmap);
// The colour bytes of an image; an image with alpha keeps each pixel's colour
// as it is, whatever its alpha.
Bitmap24 ToBitmap24(const QImage& image);

// A preview as the window keeps it: 24-bit, or with a straight alpha channel
// where the composer gave it one.
QImage ToPreviewImage(const Bitmap24& bitmap, const AlphaPlane& alpha);
// The alpha a preview carries; empty for a 24-bit one.
AlphaPlane AlphaOf(const QImage& image);
// A preview with alpha: its own, or else 0 where it equals `key`, 255 elsewhere.
Bitmap32 ToBitmap32(const QImage& preview, TColor key);

inline TColor ToTColor(const QColor& color) {
  return MakeColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

}  // namespace tolvane
