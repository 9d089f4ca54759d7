/*
 * Checks the icon, bitmap and PNG encoders against bytes worked out in advance.
 * ApplyTransparencyKey turns a 24-bit image into BGRA pixels before EncodeIco or EncodePng sees
 * it, while EncodeBmp takes the 24-bit image directly. The icon and bitmap tests read fields at
 * fixed offsets. PNG output is cut up by Chunks and its image data unpacked by Inflate, so the row
 * checks do not depend on how the data was compressed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <ostream>

#include "TestImages.h"
#include "export/BmpWriter.h"
#include "export/IcoWriter.h"
#include "export/PngWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

using testing::PatternImage;
using testing::ReadU16le;
using testing::ReadU32be;
using testing::ReadU32le;
using testing::Slice;

// Sizes are written out rather than computed, so the tests do not repeat the writer's arithmetic.
// For side 48 the icon is 62 bytes of headers, 4 * 48 * 48 = 9216 of colour and 48 mask rows of 8,
// which makes 9662; the bitmap is 54 + 3 * 48 * 48 = 6966.
struct LayoutCase {
  int side;
  std::size_t icoSize;
  // One bit a pixel, padded to a multiple of four bytes: 48 pixels need 6 bytes and take 8, 16
  // pixels need 2 and take 4.
  std::size_t maskRow;
  std::size_t bmpSize;
};
// Names the fields, so that a test listing or a failure shows them (not the
// struct's bytes, padding included).
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << "side " << c.side << ", .ico " << c.icoSize << " bytes with mask rows of " << c.maskRow << ", .bmp "
      << c.bmpSize << " bytes";
}
class WriterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WriterLayout, IconHasOneImageThenItsMaskBottomRowFirst) {
  const LayoutCase c = GetParam();
  const Bitmap24 image = PatternImage(c.side);
  const Bytes ico = EncodeIco(ApplyTransparencyKey(image, kTransColor));
  // Stops the test on a wrong size, because the reads below index the buffer without bounds
  // checks.
  ASSERT_EQ(ico.size(), c.icoSize);
  EXPECT_EQ(ReadU16le(ico, 2), 1);  // type icon
  EXPECT_EQ(ReadU16le(ico, 4), 1);  // one image
  EXPECT_EQ(ReadU32le(ico, 14), c.icoSize - 22);
  EXPECT_EQ(ReadU32le(ico, 18), 22u);
  EXPECT_EQ(ReadU32le(ico, 22), 40u);
  // The height in an icon's bitmap header counts the colour rows and the mask rows together, hence
  // twice the side.
  EXPECT_EQ(ReadU32le(ico, 30), std::uint32_t(2 * c.side));
  EXPECT_EQ(ReadU32le(ico, 42), std::uint32_t(4 * c.side * c.side));

  // The top-left pixel (the key) sits in the last colour row, transparent and
  // with its colour bytes kept; its neighbours are near-key and opaque.
  const std::size_t colour = 62;
  const std::size_t topRow = colour + std::size_t(4 * c.side * (c.side - 1));
  // Bytes run blue, green, red, alpha, so the key (252, 253, 254) reads FE FD FC. The two
  // neighbours each differ from it by one in a single channel.
  EXPECT_EQ(Slice(ico, topRow, 12), (Bytes{0xFE, 0xFD, 0xFC, 0x00, 0xFE, 0xFD, 0xFB, 0xFF,
                                           0xFF, 0xFD, 0xFC, 0xFF}));

  // Mask: bottom row first, bit set only for the transparent pixels, fill zero.
  const std::size_t mask = colour + std::size_t(4 * c.side * c.side);
  const Bytes bottom = Slice(ico, mask, c.maskRow);
  const Bytes top = Slice(ico, mask + c.maskRow * (c.side - 1), c.maskRow);
  Bytes expectedTop(c.maskRow, 0), expectedBottom(c.maskRow, 0);
  expectedTop[0] = 0x80;
  // The bottom right corner is the other key pixel. The leftmost pixel is the highest bit, so for
  // side 48 pixel 47 falls in byte 5 as 0x80 >> 7 = 0x01, and bytes 6 and 7 stay zero as padding.
  expectedBottom[(c.side - 1) / 8] = std::uint8_t(0x80 >> ((c.side - 1) % 8));
  EXPECT_EQ(top, expectedTop);
  EXPECT_EQ(bottom, expectedBottom);
}

TEST_P(WriterLayout, BitmapHoldsThePreviewBottomRowFirst) {
  const LayoutCase c = GetParam();
  const Bitmap24 image = PatternImage(c.side);
  const Bytes bmp = EncodeBmp(image);
  ASSERT_EQ(bmp.size(), c.bmpSize);
  EXPECT_EQ(Slice(bmp, 0, 2), (Bytes{'B', 'M'}));
  EXPECT_EQ(ReadU32le(bmp, 2), c.bmpSize);
  EXPECT_EQ(ReadU32le(bmp, 10), 54u);
  EXPECT_EQ(ReadU32le(bmp, 22), std::uint32_t(c.side));  // positive: bottom-up
  EXPECT_EQ(ReadU16le(bmp, 28), 24);
  EXPECT_EQ(ReadU32le(bmp, 34), c.bmpSize - 54);
  const std::size_t topRow = 54 + std::size_t(3 * c.side * (c.side - 1));
  // The row can be compared with the image's own bytes because 3 * side is a multiple of four for
  // the sides used here (144, 96, 48). A side such as 10 would need padding in the file, 30 bytes
  // to 32.
  EXPECT_EQ(Slice(bmp, topRow, 3 * std::size_t(c.side)), Bytes(image.row(0), image.row(0) + image.stride()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriterLayout,
                         ::testing::Values(LayoutCase{48, 9662, 8, 6966}, LayoutCase{32, 4286, 4, 3126},
                                           LayoutCase{16, 1150, 4, 822}),
                         [](const auto& info) { return "Side" + std::to_string(info.param.side); });

TEST(IconWriter, DirectoryEntryOfA48IconIsByteExact) {
  const Bytes ico = EncodeIco(ApplyTransparencyKey(PatternImage(48), kTransColor));
  EXPECT_EQ(Slice(ico, 0, 6), (Bytes{0, 0, 1, 0, 1, 0}));
  // The size field A8 25 is 0x25A8 = 9640, the 9662 bytes of the file less the 22 before the
  // image; 0x16 is that offset of 22.
  EXPECT_EQ(Slice(ico, 6, 16), (Bytes{0x30, 0x30, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA8, 0x25, 0x00,
                                      0x00, 0x16, 0x00, 0x00, 0x00}));
  EXPECT_EQ(ReadU32le(ico, 30), 96u);
}

TEST(TransparencyKey, OnlyTheExactKeyBecomesTransparent) {
  // Besides the key itself: one channel off by one in turn, the key with red and blue swapped,
  // which catches a mixed-up byte order, and black.
  const struct {
    TColor color;
    std::uint8_t alpha;
  } cases[] = {{MakeColor(252, 253, 254), 0},   {MakeColor(251, 253, 254), 255},
               {MakeColor(252, 253, 255), 255}, {MakeColor(252, 252, 254), 255},
               {MakeColor(254, 253, 252), 255}, {0x000000, 255}};
  for (const auto& c : cases) {
    Bitmap24 image(1, 1);
    image.setPixel(0, 0, c.color);
    const Bitmap32 keyed = ApplyTransparencyKey(image, kTransColor);
    EXPECT_EQ(keyed.row(0)[3], c.alpha) << std::hex << c.color;
    // The colour must survive even where alpha becomes 0.
    EXPECT_EQ(MakeColor(keyed.row(0)[2], keyed.row(0)[1], keyed.row(0)[0]), c.color);
  }
}

// Splits a PNG into its chunks, checking each CRC on the way.
struct Chunk {
  std::string type;
  Bytes data;
};
// Starts after the 8-byte signature and needs a complete PNG, since lengths are used as read. A
// chunk takes 12 bytes besides its data: length, type and CRC, four each.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at < png.size();) {
    const std::uint32_t length = ReadU32be(png, at);
    Chunk chunk{std::string(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8)),
                Slice(png, at + 8, length)};
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 added to the length.
    const std::uint32_t crc = std::uint32_t(crc32(0, png.data() + at + 4, 4 + length));
    EXPECT_EQ(ReadU32be(png, at + 8 + length), crc) << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

// The spare byte exposes a stream that is too long: one byte over shows in the returned size, more
// makes uncompress fail for lack of room. Callers therefore compare the size themselves.
Bytes Inflate(const Bytes& stream, std::size_t expectedSize) {
  Bytes raw(expectedSize + 1);
  uLongf size = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
  raw.resize(size);
  return raw;
}

TEST(PngWriter, SignatureAndExactlyThreeChunksWithByteExactHeaderAndEnd) {
  const Bytes png = EncodePng(ApplyTransparencyKey(PatternImage(48), kTransColor));
  EXPECT_EQ(Slice(png, 0, 8), (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(Slice(png, 8, 25), (Bytes{0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x30, 0x00,
                                      0x00, 0x00, 0x30, 0x08, 0x06, 0x00, 0x00, 0x00, 0x57, 0x02, 0xF9, 0x87}));
  EXPECT_EQ(Slice(png, png.size() - 12, 12),
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
  const std::vector<Chunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[1].type, "IDAT");
  // zlib header: deflate, 32 KiB window, the level flag of levels 7 to 9.
  EXPECT_EQ(Slice(chunks[1].data, 0, 2), (Bytes{0x78, 0xDA}));
}

TEST(PngWriter, RowsAreSubFilteredRgba) {
  const Bitmap24 image = PatternImage(16);
  const std::vector<Chunk> chunks = Chunks(EncodePng(ApplyTransparencyKey(image, kTransColor)));
  const Bytes raw = Inflate(chunks[1].data, 16 * (1 + 4 * 16));
  ASSERT_EQ(raw.size(), 1040u);
  for (int y = 0; y < 16; ++y) {
    const std::uint8_t* row = raw.data() + y * 65;
    ASSERT_EQ(row[0], 1) << "filter type of row " << y;
    // Undo Sub and compare with the image, alpha from the key.
    std::uint8_t previous[4] = {0, 0, 0, 0};
    for (int x = 0; x < 16; ++x) {
      std::uint8_t rgba[4];
      // Sub stores each byte as its difference from the same channel one pixel to the left, modulo
      // 256, and the cast does the wrap. In row 0 red goes from 252 to 251, stored as 255: 252 +
      // 255 = 507, which wraps to 251.
      for (int i = 0; i < 4; ++i) rgba[i] = previous[i] = std::uint8_t(row[1 + 4 * x + i] + previous[i]);
      const TColor color = image.pixel(x, y);
      EXPECT_EQ(MakeColor(rgba[0], rgba[1], rgba[2]), color) << x << "," << y;
      EXPECT_EQ(rgba[3], color == kTransColor ? 0 : 255) << x << "," << y;
    }
  }
}

TEST(PngWriter, FullyTransparentImageFiltersToTheKeyThenZeros) {
  Bitmap24 image(16, 16);
  image.fill(kTransColor);
  const std::vector<Chunk> chunks = Chunks(EncodePng(ApplyTransparencyKey(image, kTransColor)));
  const Bytes raw = Inflate(chunks[1].data, 1040);
  // Only the first pixel has nothing to its left, so it keeps its values, in RGBA order; each
  // later pixel equals its neighbour and filters to zero.
  Bytes expectedRow = {0x01, 0xFC, 0xFD, 0xFE, 0x00};
  expectedRow.resize(65, 0);
  ASSERT_EQ(raw.size(), 1040u);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(Slice(raw, std::size_t(y) * 65, 65), expectedRow) << "row " << y;
}

// Noise does not compress, so a 400x400 image needs several 65,535-byte
// chunks, whether zlib streams RGBA rows or libdeflate writes grey ones (the
// fewest colours of grey noise) in one call.
TEST(PngWriter, LargeImageSplitsIdatAtFullBuffers) {
  const struct {
    const char* what;
    bool grey;
    PngColours colours;
    std::uint8_t colorType;
    std::size_t rowBytes;  // filter type byte included
  } cases[] = {{"RGBA", false, PngColours::kRgba, 6, 1601}, {"grey", true, PngColours::kFewest, 0, 401}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap24 image(400, 400);
    std::uint32_t seed = 12345;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        // A fixed seed gives the same noise on each run. The lowest bits of such a generator
        // repeat quickly, so the pixels come from the higher ones. A grey never equals the key,
        // whose channels differ, so the grey image stays fully opaque and needs no alpha.
        seed = seed * 1103515245u + 12345u;
        image.setPixel(x, y, c.grey ? (seed >> 16 & 0xFF) * 0x010101u : seed >> 8);
      }
    const std::vector<Chunk> chunks =
        Chunks(EncodePng(ApplyTransparencyKey(image, kTransColor), PngDeflate::kLevel7, c.colours));
    // More than four chunks means at least three IDATs between header and end. The smaller case,
    // grey, has 400 * 401 = 160400 raw bytes, already over two full chunks of 65535.
    ASSERT_GT(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].data[9], c.colorType);
    Bytes stream;
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
      EXPECT_EQ(chunks[i].type, "IDAT");
      // Only the last IDAT may be shorter than a full buffer.
      if (i + 2 < chunks.size()) {
        EXPECT_EQ(chunks[i].data.size(), 65535u);
      }
      stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    EXPECT_GT(chunks[chunks.size() - 2].data.size(), 0u);
    EXPECT_EQ(chunks.back().type, "IEND");
    // The IDATs hold a single zlib stream cut at arbitrary points, so it unpacks only once they
    // are joined in order.
    EXPECT_EQ(Inflate(stream, 400 * c.rowBytes).size(), 400u * c.rowBytes);
  }
}

}  // namespace
}  // namespace tolvane
