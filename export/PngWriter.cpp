#include "export/PngWriter.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "imaging/Failure.h"

namespace tolvane {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColorTypeRgba = 6;
constexpr std::uint8_t kColorTypeGreyAlpha = 4;
constexpr std::uint8_t kColorTypeGrey = 0;
constexpr std::uint8_t kColorTypeIndexed = 3;
constexpr std::uint8_t kFilterTypeNone = 0;
constexpr std::size_t kMostPaletteEntries = 256;
constexpr std::uint8_t kCompressionDeflate = 0;
constexpr std::uint8_t kFilterMethodAdaptive = 0;
constexpr std::uint8_t kInterlaceNone = 0;
constexpr std::uint8_t kFilterTypeSub = 1;
constexpr int kChannels = 4;

constexpr int kCompressionLevel = 7;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kMaxIdatSize = 65535;

void WriteChunk(ByteWriter& out, std::string_view type, const std::uint8_t* data, std::size_t size) {
  out.u32be(std::uint32_t(size));
  out.text(type);
  out.bytes(data, size);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), uInt(type.size()));
  if (size > 0) crc = crc32(crc, data, uInt(size));
  out.u32be(std::uint32_t(crc));
}

void WriteIhdr(ByteWriter& out, const Bitmap32& image, std::uint8_t colorType, std::uint8_t bitDepth) {
  Bytes data;
  ByteWriter header(data);
  header.u32be(std::uint32_t(image.width()));
  header.u32be(std::uint32_t(image.height()));
  header.u8(bitDepth);
  header.u8(colorType);
  header.u8(kCompressionDeflate);
  header.u8(kFilterMethodAdaptive);
  header.u8(kInterlaceNone);
  WriteChunk(out, "IHDR", data.data(), data.size());
}

void WriteIend(ByteWriter& out) { WriteChunk(out, "IEND", nullptr, 0); }

// The row as red, green, blue, alpha, each byte minus the byte one pixel to
// its left; the first pixel stays as it is. One pass from the source pixels,
// which the compiler turns into vector code.
void SubFilterRow(const std::uint8_t* bgra, int width, std::uint8_t* filtered) {
  filtered[0] = kFilterTypeSub;
  std::uint8_t* out = filtered + 1;
  if (width == 0) return;
  out[0] = bgra[2];
  out[1] = bgra[1];
  out[2] = bgra[0];
  out[3] = bgra[3];
  for (int x = 1; x < width; ++x) {
    const std::uint8_t* pixel = bgra + x * kChannels;
    const std::uint8_t* left = pixel - kChannels;
    std::uint8_t* to = out + x * kChannels;
    to[0] = std::uint8_t(pixel[2] - left[2]);
    to[1] = std::uint8_t(pixel[1] - left[1]);
    to[2] = std::uint8_t(pixel[0] - left[0]);
    to[3] = std::uint8_t(pixel[3] - left[3]);
  }
}

// A pixel as one number, red in the top byte, alpha in the lowest: sorted,
// the palette then runs from the most transparent entry to the opaque ones,
// which tRNS may leave out.
std::uint32_t Rgba(const std::uint8_t* bgra) {
  return std::uint32_t(bgra[2]) << 24 | std::uint32_t(bgra[1]) << 16 | std::uint32_t(bgra[0]) << 8 | bgra[3];
}

std::uint32_t AlphaFirst(std::uint32_t rgba) { return (rgba << 24) | (rgba >> 8); }

// The image's RGBA values, alpha first in order, when there are 256 or
// fewer: one colour over its coverage has one a level of coverage.
std::optional<std::vector<std::uint32_t>> PaletteOf(const Bitmap32& image) {
  std::vector<std::uint32_t> seen;  // alpha-first values
  std::uint32_t last = 0;
  bool any = false;
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t value = AlphaFirst(Rgba(row + x * kChannels));
      if (any && value == last) continue;
      any = true;
      last = value;
      const auto at = std::lower_bound(seen.begin(), seen.end(), value);
      if (at != seen.end() && *at == value) continue;
      if (seen.size() == kMostPaletteEntries) return std::nullopt;
      seen.insert(at, value);
    }
  }
  return seen;
}

// Whether every pixel is grey, and whether every one is opaque too.
struct Greyness {
  bool grey = true;
  bool opaque = true;
};

Greyness GreynessOf(const Bitmap32& image) {
  Greyness found;
  for (int y = 0; y < image.height() && found.grey; ++y) {
    const std::uint8_t* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t* pixel = row + x * kChannels;
      if (pixel[0] != pixel[1] || pixel[1] != pixel[2]) {
        found.grey = false;
        break;
      }
      found.opaque = found.opaque && pixel[3] == 0xFF;
    }
  }
  return found;
}

// PLTE with every entry's colour, and tRNS with the alphas up to the last
// entry that is not opaque (none when all are).
void WritePalette(ByteWriter& out, const std::vector<std::uint32_t>& palette) {
  Bytes colours, alphas;
  std::size_t translucent = 0;
  for (std::uint32_t value : palette) {
    colours.push_back(std::uint8_t(value >> 16));
    colours.push_back(std::uint8_t(value >> 8));
    colours.push_back(std::uint8_t(value));
    alphas.push_back(std::uint8_t(value >> 24));
    if (alphas.back() != 0xFF) translucent = alphas.size();
  }
  WriteChunk(out, "PLTE", colours.data(), colours.size());
  if (translucent > 0) WriteChunk(out, "tRNS", alphas.data(), translucent);
}

// The fewest bits a pixel that index `entries` palette entries.
std::uint8_t IndexBits(std::size_t entries) { return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8; }

// The row's palette indices, `bits` each, packed from the high bits of a byte.
void IndexRow(const std::uint8_t* bgra, int width, const std::vector<std::uint32_t>& palette, std::uint8_t bits,
              std::uint8_t* filtered) {
  filtered[0] = kFilterTypeNone;
  const int perByte = 8 / bits;
  std::fill(filtered + 1, filtered + 1 + (width + perByte - 1) / perByte, std::uint8_t(0));
  std::uint32_t last = 0;
  std::uint8_t index = 0;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t value = AlphaFirst(Rgba(bgra + x * kChannels));
    if (x == 0 || value != last) {
      index = std::uint8_t(std::lower_bound(palette.begin(), palette.end(), value) - palette.begin());
      last = value;
    }
    filtered[1 + x / perByte] |= std::uint8_t(index << (8 - bits * (x % perByte + 1)));
  }
}

// Grey, and alpha unless opaque, unfiltered.
void GreyRow(const std::uint8_t* bgra, int width, bool withAlpha, std::uint8_t* filtered) {
  filtered[0] = kFilterTypeNone;
  std::uint8_t* out = filtered + 1;
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* pixel = bgra + x * kChannels;
    *out++ = pixel[0];
    if (withAlpha) *out++ = pixel[3];
  }
}

// The zlib stream's two header bytes as zlib writes them for these
// parameters: the window size, then the level's flags (none for run
// matching), rounded up to a multiple of 31.
std::uint16_t ZlibHeader(int strategy) {
  const unsigned windowFlags = (Z_DEFLATED + ((kWindowBits - 8) << 4)) << 8;
  const unsigned levelFlags = strategy >= Z_HUFFMAN_ONLY ? 0 : kCompressionLevel < 6 ? 1 : kCompressionLevel == 6 ? 2 : 3;
  const unsigned header = windowFlags | (levelFlags << 6);
  return std::uint16_t(header + 31 - header % 31);
}

// One raw deflate state a thread, set up once and reset for each image:
// setting up zlib's window and tables costs more than deflating a small
// icon, and a reset keeps every parameter, so the output is the same. The
// stream's zlib header and checksum are written around it by IdatStream:
// zlib's own checksum goes a byte at a time, libdeflate's many at once.
class Deflater {
 public:
  explicit Deflater(int strategy) : header_(ZlibHeader(strategy)) {
    if (deflateInit2(&z_, kCompressionLevel, Z_DEFLATED, -kWindowBits, kMemoryLevel, strategy) != Z_OK)
      throw Failure(FailureKind::kCompression);
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  z_stream& fresh() {
    deflateReset(&z_);
    return z_;
  }
  std::uint16_t header() const { return header_; }

 private:
  z_stream z_{};
  std::uint16_t header_;
};

Deflater& ThreadDeflater(PngDeflate deflate) {
  if (deflate == PngDeflate::kRuns) {
    thread_local Deflater runs(Z_RLE);
    return runs;
  }
  thread_local Deflater lazy(Z_DEFAULT_STRATEGY);
  return lazy;
}

// Streams the filtered rows through zlib as one zlib stream (header, raw
// deflate, Adler-32 of the rows), emitting an IDAT chunk whenever the output
// buffer fills and one more for what is left at the end.
class IdatStream {
 public:
  IdatStream(ByteWriter& out, PngDeflate deflate) : out_(out), buffer_(OutputBuffer()) {
    Deflater& deflater = ThreadDeflater(deflate);
    z_ = &deflater.fresh();
    resetBuffer();
    put(std::uint8_t(deflater.header() >> 8));
    put(std::uint8_t(deflater.header()));
  }

  void write(std::uint8_t* data, std::size_t size) {
    adler_ = libdeflate_adler32(adler_, data, size);
    pump(data, size, Z_NO_FLUSH);
  }
  void finish() {
    pump(nullptr, 0, Z_FINISH);
    for (int shift = 24; shift >= 0; shift -= 8) put(std::uint8_t(adler_ >> shift));
    const std::size_t pending = kMaxIdatSize - z_->avail_out;
    if (pending > 0) WriteChunk(out_, "IDAT", buffer_.data(), pending);
  }

 private:
  void resetBuffer() {
    z_->next_out = buffer_.data();
    z_->avail_out = uInt(kMaxIdatSize);
  }
  void put(std::uint8_t byte) {
    *z_->next_out++ = byte;
    if (--z_->avail_out == 0) {
      WriteChunk(out_, "IDAT", buffer_.data(), kMaxIdatSize);
      resetBuffer();
    }
  }
  void pump(std::uint8_t* data, std::size_t size, int flush) {
    z_->next_in = data;
    z_->avail_in = uInt(size);
    for (;;) {
      const int status = deflate(z_, flush);
      if (status == Z_STREAM_ERROR) throw Failure(FailureKind::kCompression);
      if (z_->avail_out == 0) {
        WriteChunk(out_, "IDAT", buffer_.data(), kMaxIdatSize);
        resetBuffer();
        continue;
      }
      if (flush == Z_FINISH ? status == Z_STREAM_END : z_->avail_in == 0) return;
    }
  }

  // zlib's output lands here before it goes into an IDAT chunk; one buffer a
  // thread, kept, since clearing 64 KiB for each small icon costs more than
  // compressing it.
  static Bytes& OutputBuffer() {
    thread_local Bytes buffer(kMaxIdatSize);
    return buffer;
  }

  ByteWriter& out_;
  Bytes& buffer_;
  z_stream* z_ = nullptr;
  std::uint32_t adler_ = 1;  // Adler-32 of nothing
};


// Stands for zlib's level 7 stream among libdeflate's levels.
constexpr int kZlibStream = 0;

// How a fewest-colour candidate of `rawBytes` filtered bytes is compressed,
// chosen by measuring the whole-palette batch. Below 1,200 bytes (a 32 px
// icon in one byte a pixel) zlib's stream writes grey and indexed rows in the
// fewest bytes, and above libdeflate's level 7 writes as few as zlib or fewer
// in half the time; grey with alpha, whose every other byte repeats, is
// where near-optimal parsing pays: level 11 saves a tenth of a 16 px icon's
// stream, though clearing its match finder costs more than compressing a
// small icon does, too much for the larger ones.
int LevelFor(std::uint8_t colorType, std::size_t rawBytes) {
  if (colorType == kColorTypeGreyAlpha && rawBytes <= 600) return 11;
  return rawBytes <= 1200 ? kZlibStream : 7;
}

// One libdeflate compressor a thread and level, made on first use: making
// one allocates its match finder, which costs more than compressing an icon.
libdeflate_compressor& ThreadCompressor(int level) {
  struct Compressors {
    std::array<libdeflate_compressor*, 13> byLevel{};
    ~Compressors() {
      for (libdeflate_compressor* compressor : byLevel) libdeflate_free_compressor(compressor);
    }
  };
  thread_local Compressors compressors;
  libdeflate_compressor*& compressor = compressors.byLevel[std::size_t(level)];
  if (!compressor && !(compressor = libdeflate_alloc_compressor(level))) throw Failure(FailureKind::kCompression);
  return *compressor;
}

// The filtered rows as one zlib stream from one libdeflate call at `level`,
// split into IDAT chunks of at most 65,535 bytes.
void WriteIdat(ByteWriter& out, const Bytes& rows, int level) {
  libdeflate_compressor& compressor = ThreadCompressor(level);
  Bytes stream(libdeflate_zlib_compress_bound(&compressor, rows.size()));
  const std::size_t size = libdeflate_zlib_compress(&compressor, rows.data(), rows.size(), stream.data(), stream.size());
  if (size == 0) throw Failure(FailureKind::kCompression);
  for (std::size_t at = 0; at < size; at += kMaxIdatSize)
    WriteChunk(out, "IDAT", stream.data() + at, std::min(kMaxIdatSize, size - at));
}

// One way of writing the pixels: RGBA, indexed, or grey with or without alpha.
struct PngLayout {
  std::uint8_t colorType = kColorTypeRgba;
  const std::vector<std::uint32_t>* palette = nullptr;  // indexed
};

// Which compressor writes a candidate's rows: zlib's stream as `zlib` says,
// which the RGBA files have always been written with and whose bytes they
// keep, or, for the other fewest-colour candidates (`bySize`), the one
// LevelFor picks; zlib's stream then matches lazily at level 7, which finds
// more in one or two bytes a pixel than runs do.
struct Compression {
  PngDeflate zlib = PngDeflate::kLevel7;
  bool bySize = false;
};
constexpr Compression kBySize{PngDeflate::kLevel7, true};

Bytes EncodeAs(const Bitmap32& image, Compression compression, const PngLayout& layout) {
  const bool indexed = layout.colorType == kColorTypeIndexed;
  const std::uint8_t bits = indexed ? IndexBits(layout.palette->size()) : kBitDepth;
  const std::size_t channels = indexed || layout.colorType == kColorTypeGrey ? 1
                               : layout.colorType == kColorTypeGreyAlpha     ? 2
                                                                             : kChannels;
  const std::size_t rowBytes = (std::size_t(image.width()) * channels * bits + 7) / 8;
  // Made from the signature rather than appended to an empty vector: GCC 12's
  // optimiser cannot follow the growth of an empty vector through insert()
  // and warns of an overflow that cannot happen (-Wstringop-overflow).
  Bytes bytes(std::begin(kSignature), std::end(kSignature));
  ByteWriter out(bytes);
  WriteIhdr(out, image, layout.colorType, bits);
  if (indexed) WritePalette(out, *layout.palette);
  auto filter = [&](int y, std::uint8_t* row) {
    if (indexed)
      IndexRow(image.row(y), image.width(), *layout.palette, bits, row);
    else if (layout.colorType == kColorTypeRgba)
      SubFilterRow(image.row(y), image.width(), row);
    else
      GreyRow(image.row(y), image.width(), layout.colorType == kColorTypeGreyAlpha, row);
  };
  const std::size_t rawBytes = std::size_t(image.height()) * (1 + rowBytes);
  if (const int level = compression.bySize ? LevelFor(layout.colorType, rawBytes) : kZlibStream; level != kZlibStream) {
    Bytes rows(rawBytes);
    for (int y = 0; y < image.height(); ++y) filter(y, rows.data() + std::size_t(y) * (1 + rowBytes));
    WriteIdat(out, rows, level);
  } else {
    IdatStream idat(out, compression.zlib);
    Bytes row(1 + rowBytes);
    for (int y = 0; y < image.height(); ++y) {
      filter(y, row.data());
      idat.write(row.data(), row.size());
    }
    idat.finish();
  }
  WriteIend(out);
  return bytes;
}

}  // namespace

// The fewest colours, the smallest file of those that hold the pixels:
//  - indexed at 1, 2 or 4 bits where that holds every value (a two-level
//    icon, a few levels of grey);
//  - grey, one byte a pixel or two with alpha, unfiltered (antialiased edges
//    repeat better as they are than as differences), where every pixel is;
//  - else RGBA, or indexed at 8 bits where the image has 256 values or
//    fewer: a palette of many levels of alpha may cost more than RGBA saves.
// The RGBA candidate is the RGBA file itself, zlib's stream as `deflate`
// says (libdeflate's levels find fewer of the runs that Sub leaves in an
// icon with alpha than zlib's run matching does), so that no file is larger
// than its RGBA one; the others are compressed as LevelFor says.
Bytes EncodePng(const Bitmap32& image, PngDeflate deflate, PngColours colours) {
  if (colours == PngColours::kRgba) return EncodeAs(image, {deflate, false}, {});
  const std::optional<std::vector<std::uint32_t>> palette = PaletteOf(image);
  std::optional<Bytes> best;
  auto keep = [&](Bytes candidate) {
    if (!best || candidate.size() < best->size()) best = std::move(candidate);
  };
  if (palette && IndexBits(palette->size()) < kBitDepth)
    keep(EncodeAs(image, kBySize, {kColorTypeIndexed, &*palette}));
  if (const Greyness greyness = GreynessOf(image); greyness.grey) {
    keep(EncodeAs(image, kBySize, {greyness.opaque ? kColorTypeGrey : kColorTypeGreyAlpha, nullptr}));
    return std::move(*best);
  }
  if (best) return std::move(*best);
  keep(EncodeAs(image, {deflate, false}, {}));
  if (palette) keep(EncodeAs(image, kBySize, {kColorTypeIndexed, &*palette}));
  return std::move(*best);
}

}  // namespace tolvane
