#pragma once
#include <QImage>
#include <QString>

#include "imaging/Color.h"

class QMimeData;

namespace tolvane {

// What the window puts on the clipboard or in a drag: the character itself,
// its code ("U+23F0"), or a preview image.

QMimeData* CharacterData(char32_t codePoint);
QMimeData* CodeData(char32_t codePoint);

// A preview as an image with an alpha channel: pixels equal to `key` are
// transparent, all others opaque, as in a written .png file. The composer
// never paints the key unless a transparent background is in use.
QImage WithTransparency(const QImage& preview, TColor key);

// A preview for the clipboard: the image (Qt offers it as PNG and the other
// image types) with transparency from `key`.
QMimeData* PreviewImageData(const QImage& preview, TColor key);

// A preview for a drag: the PNG bytes, the image, and a PNG file named
// `fileName` written into `folder` for targets that take files. Without a
// folder it carries no file.
QMimeData* PreviewDragData(const QImage& preview, TColor key, const QString& fileName, const QString& folder);

}  // namespace tolvane
