// The written files read back through Qt's own image readers must give the
// preview's pixels exactly, with alpha from the key.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "export/IconExport.h"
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
  for (int type : {0, 1, 2}) {
    options.fileTypeIndex = type;
    const Preview preview = ComposePreview(options);
    QTemporaryDir folder;
    ExportRequest request;
    request.character = options.character;
    request.fileTypeIndex = type;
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
          const bool clear = type != 1 && color == kTransColor;
          transparent += clear;
          ASSERT_EQ(qAlpha(pixel), clear ? 0 : 255) << "type " << type << " at " << x << "," << y;
          if (!clear) {
            ASSERT_EQ(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)), color) << x << "," << y;
          }
        }
      EXPECT_EQ(transparent > 0, type != 1);
    }
  }
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // image format plug-ins load through it
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
