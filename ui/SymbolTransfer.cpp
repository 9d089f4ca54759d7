/*
 * Packs a character, its code or a preview image into QMimeData for the clipboard or a drag. Both
 * image functions turn the key colour into transparency through ToBitmap32, so the picture and the
 * PNG bytes agree. The caller owns the object returned.
 */
#include "ui/SymbolTransfer.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "export/PngWriter.h"
#include "export/TransparencyKey.h"
#include "ui/ImageConversion.h"
#include "ui/SymbolNames.h"

namespace tolvane {
namespace {

QByteArray PngBytes(const QImage& preview, TColor key) {
  const Bytes png = EncodePng(ToBitmap32(preview, key));
  return QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
}

}  // namespace

QMimeData* CharacterData(char32_t codePoint) {
  auto* data = new QMimeData;
  data->setText(QString::fromUcs4(&codePoint, 1));
  return data;
}

QMimeData* CodeData(char32_t codePoint) {
  auto* data = new QMimeData;
  data->setText(CodeLabel(codePoint));
  return data;
}

QImage WithTransparency(const QImage& preview, TColor key) {
  return ToQImage(ToBitmap32(preview, key));
}

QMimeData* PreviewImageData(const QImage& preview, TColor key) {
  auto* data = new QMimeData;
  data->setImageData(WithTransparency(preview, key));
  return data;
}

QMimeData* PreviewDragData(const QImage& preview, TColor key, const QString& fileName, const QString& folder) {
  QMimeData* data = PreviewImageData(preview, key);
  const QByteArray png = PngBytes(preview, key);
  data->setData(QStringLiteral("image/png"), png);
  if (folder.isEmpty()) return data;
  QFile file(QDir(folder).filePath(fileName));
  // The URL is added only if the file opened and took every byte; otherwise the drag still carries
  // the image and the PNG bytes. An existing file of that name is overwritten.
  if (file.open(QIODevice::WriteOnly) && file.write(png) == png.size()) data->setUrls({QUrl::fromLocalFile(file.fileName())});
  return data;
}

}  // namespace tolvane
