// The written files read back through Qt's own image readers must give the
// preview's pixels exactly, with alpha from the key.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <QFile>

#include <algorithm>

#include "tests/support/TestFonts.h"
#include "export/IcoWriter.h"
#include "export/IconExport.h"
#include "export/TransparencyKey.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {
namespace {

QImage Read(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(QtReaders, ReadTheFilesBackPixelForPixel) {
  PreviewOptions options;
  options.character = 0x2603;
  options.glyphColor = 0x6420C8;
  options.transparent = true;
  for (const FileFormatTraits& format : FileFormats()) {
    options.transparent = format.keepsTransparency;
    const Preview preview = ComposePreview(InstalledFonts(), options);
    QTemporaryDir folder;
    ExportRequest request;
    request.character = options.character;
    request.format = format.format;
    request.previews = {&preview.images[0], &preview.images[1], &preview.images[2]};
    request.folder = folder.path().toStdString();
    ExportIcons(request, [](const std::string&) {});

    for (int i = 0; i < 3; ++i) {
      const Bitmap24& expected = preview.images[i];
      const QImage image = Read(ExportPath(request, expected.width()));
      ASSERT_EQ(image.width(), expected.width());
      ASSERT_EQ(image.height(), expected.height());
      int transparent = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb pixel = image.pixel(x, y);
          const TColor color = expected.pixel(x, y);
          const bool clear = format.keepsTransparency && color == kTransColor;
          transparent += clear;
          ASSERT_EQ(qAlpha(pixel), clear ? 0 : 255) << format.name << " at " << x << "," << y;
          if (!clear) {
            ASSERT_EQ(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)), color) << x << "," << y;
          }
        }
      EXPECT_EQ(transparent > 0, format.keepsTransparency);
    }
  }
}

// A multi-size icon: Qt's reader finds every size, each pixel for pixel.
TEST(QtReaders, ReadEverySizeOfAMultiSizeIcon) {
  PreviewOptions options;
  options.character = 0x23F0;
  options.glyphColor = 0x6420C8;
  options.transparent = true;
  const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
  const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), options, sizes);
  std::vector<Bitmap32> keyed;
  for (const Bitmap24& image : images) keyed.push_back(ApplyTransparencyKey(image, kTransColor));
  const Bytes bytes = EncodeMultiIco(keyed);
  QTemporaryDir folder;
  const QString path = folder.filePath("23F0.ico");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.close();

  QImageReader reader(path);
  ASSERT_EQ(reader.imageCount(), int(sizes.size()));
  std::vector<int> seen;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    const auto at = std::find(sizes.begin(), sizes.end(), image.width());
    ASSERT_NE(at, sizes.end()) << image.width();
    seen.push_back(image.width());
    const Bitmap32& expected = keyed[std::size_t(at - sizes.begin())];
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const std::uint8_t* p = expected.row(y) + x * 4;
        const QRgb pixel = image.pixel(x, y);
        ASSERT_EQ(qAlpha(pixel), p[3]) << image.width() << " at " << x << "," << y;
        if (p[3]) {
          ASSERT_EQ(pixel & 0xFFFFFF, QRgb(p[2] << 16 | p[1] << 8 | p[0]));
        }
      }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, sizes);
}

}  // namespace
}  // namespace tolvane
