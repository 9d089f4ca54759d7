#pragma once
#include <QColor>
#include <QImage>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane {

// The window keeps previews as QImages in blue-green-red byte order, the same
// bytes as a Bitmap24, so the two convert by copying rows.
QImage ToQImage(const Bitmap24& bitmap);
// Blue, green, red, alpha bytes into an image with a straight alpha channel.
QImage ToQImage(const Bitmap32& bitmap);
Bitmap24 ToBitmap24(const QImage& image);

inline TColor ToTColor(const QColor& color) {
  return MakeColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

}  // namespace tolvane
