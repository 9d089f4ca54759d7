// The written files read back through Qt's own image readers must give the
// preview's pixels exactly, with alpha from the key.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <QFile>

#include <algorithm>
#include <array>
#include <functional>

#include "tests/support/TestFonts.h"
#include "export/IcoWriter.h"
#include "export/IconExport.h"
#include "export/PngWriter.h"
#include "export/TransparencyKey.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {
namespace {

// Reads one file as ARGB32, whose colours are not premultiplied, so channels compare exactly
// whatever format the reader chose. The null check is an EXPECT because gtest's ASSERT macros need
// a function returning void; a failed read returns a null image of width 0, which the caller's
// size check stops.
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
    // Replaces the value set above for each format, so a format that can't keep transparency is
    // tried with an opaque background.
    options.transparent = format.keepsTransparency;
    const Preview preview = ComposePreview(InstalledFonts(), options);
    // Deleted with its files at the end of each pass, so it has to outlive the reads below.
    QTemporaryDir folder;
    ExportRequest request;
    request.character = options.character;
    request.format = format.format;
    // These are pointers into preview, which must stay alive until ExportIcons returns.
    request.previews = {&preview.images[0], &preview.images[1], &preview.images[2]};
    request.folder = folder.path().toStdString();
    ExportIcons(request, [](const std::string&) {});

    for (int i = 0; i < 3; ++i) {
      const Bitmap24& expected = preview.images[i];
      const QImage image = Read(ExportPath(request, expected.width()));
      // Checked before the pixel loop, which takes its bounds from the read image and uses them on
      // the expected one.
      ASSERT_EQ(image.width(), expected.width());
      ASSERT_EQ(image.height(), expected.height());
      int transparent = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb pixel = image.pixel(x, y);
          const TColor color = expected.pixel(x, y);
          // The key's colour means clear only in a format that keeps transparency; elsewhere such
          // a pixel must come back opaque and in that colour.
          const bool clear = format.keepsTransparency && color == kTransColor;
          transparent += clear;
          ASSERT_EQ(qAlpha(pixel), clear ? 0 : 255) << format.name << " at " << x << "," << y;
          if (!clear) {
            ASSERT_EQ(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)), color) << x << "," << y;
          }
        }
      // Keeps the loop from passing emptily: a format with transparency must show at least one
      // clear pixel, and the others none.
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
  // QFile buffers what it writes, so the file must be closed before the reader opens the same
  // path.
  file.close();

  QImageReader reader(path);
  ASSERT_EQ(reader.imageCount(), int(sizes.size()));
  std::vector<int> seen;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    // Images are matched by width, not by position, so the test does not depend on the order in
    // which the reader lists them.
    const auto at = std::find(sizes.begin(), sizes.end(), image.width());
    // Must stop here for an unknown width, since the end iterator would index past the last
    // element of keyed.
    ASSERT_NE(at, sizes.end()) << image.width();
    seen.push_back(image.width());
    // sizes and keyed run in the same order, so a width of 48, found at index 3, is compared with
    // keyed[3].
    const Bitmap32& expected = keyed[std::size_t(at - sizes.begin())];
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const std::uint8_t* p = expected.row(y) + x * 4;
        const QRgb pixel = image.pixel(x, y);
        ASSERT_EQ(qAlpha(pixel), p[3]) << image.width() << " at " << x << "," << y;
        if (p[3]) {
          // A row holds blue, green, red, alpha, while QRgb has red in the higher bits: bytes 10,
          // 20, 30 (hex) become 0x302010. The mask drops the alpha, already compared above.
          ASSERT_EQ(pixel & 0xFFFFFF, QRgb(p[2] << 16 | p[1] << 8 | p[0]));
        }
      }
  }
  // Sorted because the reading order is left open. Comparing whole lists also catches a size that
  // appears twice in place of another.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, sizes);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// An outline mode's icon written in the fewest colours reads back through
// Qt's PNG reader as the same pixels as written in RGBA, alpha and colour
// alike (colour compared only where alpha is not 0), and is no larger. A
// two-level icon is indexed; grey is grey or indexed, a colour indexed or
// RGBA, whichever is smaller.
TEST(QtReaders, FewestColourPngsReadAsTheirRgbaFiles) {
  struct Case {
    const char* what;
    char32_t character;
    RenderMode render;
    TColor glyph;
    TColor back;
    bool transparent;
    bool bold;
    std::vector<int> types;  // the IHDR colour types it may be written in: the smaller file wins
  };
  // PNG colour types: 0 is grey, 3 indexed, 4 grey with alpha, 6 RGBA. Clear icons need alpha, so
  // black on clear may be 3 or 4 but not 0.
  const Case cases[] = {
      {"smooth black on white", 0x2603, RenderMode::kSmooth, 0x000000, 0xFFFFFF, false, false, {0, 3}},
      {"smooth black on clear", 0x278A, RenderMode::kSmooth, 0x000000, 0xFFFFFF, true, true, {3, 4}},
      {"smooth colour on clear", 0x2603, RenderMode::kSmooth, 0x6420C8, 0xFFFFFF, true, false, {3, 6}},
      {"smooth colour on colour", 0x25C8, RenderMode::kSmooth, 0x1F4E79, 0xFFF2CC, false, true, {3, 6}},
      {"auto colour on clear", 0x3042, RenderMode::kAuto, 0xC81E64, 0xFFFFFF, true, false, {3, 6}},
      {"crisp colour on clear", 0x27FA, RenderMode::kCrisp, 0xC81E64, 0xFFFFFF, true, true, {3}},
      {"crisp grey on white", 0x2942, RenderMode::kCrisp, 0x404040, 0xFFFFFF, false, true, {0, 3}},
  };
  const int sizes[] = {16, 32, 48, 256};
  for (const Case& c : cases) {
    PreviewOptions options;
    options.character = c.character;
    options.render = c.render;
    options.glyphColor = c.glyph;
    options.chosenBackground = c.back;
    options.transparent = c.transparent;
    options.bold = c.bold;
    std::vector<AlphaPlane> alpha;
    const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), options, sizes, &alpha);
    for (std::size_t i = 0; i < images.size(); ++i) {
      // Both files come from the same image and alpha plane, so a difference can only come from
      // the choice of colours.
      const Bytes rgba = EncodeIcon(FileFormat::kPng, images[i], kTransColor, alpha[i], PngColours::kRgba);
      const Bytes fewest = EncodeIcon(FileFormat::kPng, images[i], kTransColor, alpha[i], PngColours::kFewest);
      // The colour type is byte 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 of
      // width, 4 of height and 1 of bit depth come before it.
      ASSERT_GT(fewest.size(), 25u);
      EXPECT_NE(std::find(c.types.begin(), c.types.end(), int(fewest[25])), c.types.end())
          << c.what << " at " << sizes[i] << ": colour type " << int(fewest[25]);
      EXPECT_LE(fewest.size(), rgba.size()) << c.what << " at " << sizes[i];
      const QImage expected = QImage::fromData(rgba.data(), int(rgba.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
      const QImage read = QImage::fromData(fewest.data(), int(fewest.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(read.isNull()) << c.what;
      // Also catches an RGBA file that failed to load, since a null image has an empty size.
      ASSERT_EQ(read.size(), expected.size()) << c.what;
      for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
          const QRgb got = read.pixel(x, y), want = expected.pixel(x, y);
          ASSERT_EQ(qAlpha(got), qAlpha(want)) << c.what << " at " << sizes[i] << ": " << x << "," << y;
          // Under zero alpha the two files may store different colours, which nobody sees, so only
          // the alpha has to agree there.
          if (qAlpha(want) != 0) {
            ASSERT_EQ(got, want) << c.what << " at " << sizes[i] << ": " << x << "," << y;
          }
        }
    }
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A side x side image whose pixel at x, y is `at(x, y)` as blue, green, red,
// alpha.
template <typename At>
Bitmap32 Drawn(int side, At at) {
  Bitmap32 image(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::array<std::uint8_t, 4> bgra = at(x, y);
      std::copy(bgra.begin(), bgra.end(), image.row(y) + 4 * x);
    }
  return image;
}

// Each colour type and bit depth the fewest colours may take, from an image
// made to need it, read back through Qt's PNG reader as exactly the pixels
// written, colour under alpha 0 included; the sides take each compressor the
// writer picks between (zlib's stream, libdeflate's levels 11 and 7), the
// largest with a stream that fills several IDAT chunks.
TEST(QtReaders, EveryFewestColourTypeReadsAsItsPixels) {
  using Pixel = std::array<std::uint8_t, 4>;
  struct Case {
    const char* what;
    int side;
    std::uint8_t colorType, bitDepth;  // IHDR's
    std::function<Pixel(int, int)> at;
  };
  // Neighbours differ; the same value recurs along a diagonal, as edges do.
  auto level = [](int x, int y, int levels) { return std::uint8_t((x * 7 + y * 3) % levels * (255 / (levels - 1))); };
  const Case cases[] = {
      {"two values, one clear", 16, 3, 1,
       [](int x, int y) { return (x + y) % 3 ? Pixel{0x40, 0x20, 0x10, 0xFF} : Pixel{0xFE, 0xFD, 0xFC, 0x00}; }},
      {"four colours", 32, 3, 2,
       [](int x, int y) { return Pixel{std::uint8_t((x + y / 2) % 4 * 60), 0x80, 0xC0, 0xFF}; }},
      {"ten colours, three clear", 48, 3, 4,
       [](int x, int y) { return Pixel{std::uint8_t((x + y) % 10 * 20), 0x33, 0x99, std::uint8_t((x + y) % 10 < 3 ? 0 : 0xFF)}; }},
      {"opaque grey in 64 levels", 48, 0, 8,
       [&](int x, int y) { const std::uint8_t g = level(x, y, 64); return Pixel{g, g, g, 0xFF}; }},
      {"black in 200 levels of alpha", 32, 4, 8, [&](int x, int y) { return Pixel{0, 0, 0, level(x, y, 200)}; }},
      {"grey under changing alpha", 16, 4, 8,
       [&](int x, int y) { const std::uint8_t g = level(x, y, 100); return Pixel{g, g, g, std::uint8_t(255 - g)}; }},
      {"a thousand colours", 48, 6, 8,
       [](int x, int y) { return Pixel{std::uint8_t(x * 5), std::uint8_t(y * 5), 0x80, std::uint8_t((x * y) % 7 ? 0xFF : 0)}; }},
      {"grey noise across IDAT chunks", 400, 0, 8,
       [seed = 12345u](int, int) mutable {
         seed = seed * 1103515245u + 12345u;
         const std::uint8_t g = std::uint8_t(seed >> 16);
         return Pixel{g, g, g, 0xFF};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap32 image = Drawn(c.side, c.at);
    const Bytes png = EncodePng(image, PngDeflate::kLevel7, PngColours::kFewest);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(int(png[24]), c.bitDepth);
    EXPECT_EQ(int(png[25]), c.colorType);
    const QImage read = QImage::fromData(png.data(), int(png.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), QSize(c.side, c.side));
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x) {
        const std::uint8_t* p = image.row(y) + 4 * x;
        ASSERT_EQ(read.pixel(x, y), qRgba(p[2], p[1], p[0], p[3])) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace tolvane
