#include "export/PngWriter.h"

#include <iterator>
#include <string_view>

#include <zlib.h>

#include "imaging/Failure.h"

namespace tolvane {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColorTypeRgba = 6;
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

void WriteIhdr(ByteWriter& out, const Bitmap32& image) {
  Bytes data;
  ByteWriter header(data);
  header.u32be(std::uint32_t(image.width()));
  header.u32be(std::uint32_t(image.height()));
  header.u8(kBitDepth);
  header.u8(kColorTypeRgba);
  header.u8(kCompressionDeflate);
  header.u8(kFilterMethodAdaptive);
  header.u8(kInterlaceNone);
  WriteChunk(out, "IHDR", data.data(), data.size());
}

void WriteIend(ByteWriter& out) { WriteChunk(out, "IEND", nullptr, 0); }

// The row as red, green, blue, alpha, then each byte minus the byte one pixel
// to its left; the first pixel stays as it is.
void SubFilterRow(const std::uint8_t* bgra, int width, std::uint8_t* filtered) {
  filtered[0] = kFilterTypeSub;
  std::uint8_t* raw = filtered + 1;
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* pixel = bgra + x * kChannels;
    std::uint8_t* out = raw + x * kChannels;
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    out[3] = pixel[3];
  }
  for (int i = width * kChannels - 1; i >= kChannels; --i) raw[i] = std::uint8_t(raw[i] - raw[i - kChannels]);
}

// One deflate state a thread, set up once and reset for each image: setting
// up zlib's window and tables costs more than deflating a small icon, and a
// reset keeps every parameter, so the output is the same.
class Deflater {
 public:
  explicit Deflater(int strategy) {
    if (deflateInit2(&z_, kCompressionLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, strategy) != Z_OK)
      throw Failure(FailureKind::kCompression);
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  z_stream& fresh() {
    deflateReset(&z_);
    return z_;
  }

 private:
  z_stream z_{};
};

z_stream& FreshDeflateStream(PngDeflate deflate) {
  if (deflate == PngDeflate::kRuns) {
    thread_local Deflater runs(Z_RLE);
    return runs.fresh();
  }
  thread_local Deflater lazy(Z_DEFAULT_STRATEGY);
  return lazy.fresh();
}

// Streams the filtered rows through zlib, emitting an IDAT chunk whenever the
// output buffer fills and one more for what is left at the end.
class IdatStream {
 public:
  IdatStream(ByteWriter& out, PngDeflate deflate)
      : out_(out), buffer_(OutputBuffer()), z_(FreshDeflateStream(deflate)) {
    resetBuffer();
  }

  void write(std::uint8_t* data, std::size_t size) { pump(data, size, Z_NO_FLUSH); }
  void finish() {
    pump(nullptr, 0, Z_FINISH);
    const std::size_t pending = kMaxIdatSize - z_.avail_out;
    if (pending > 0) WriteChunk(out_, "IDAT", buffer_.data(), pending);
  }

 private:
  void resetBuffer() {
    z_.next_out = buffer_.data();
    z_.avail_out = uInt(kMaxIdatSize);
  }
  void pump(std::uint8_t* data, std::size_t size, int flush) {
    z_.next_in = data;
    z_.avail_in = uInt(size);
    for (;;) {
      const int status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) throw Failure(FailureKind::kCompression);
      if (z_.avail_out == 0) {
        WriteChunk(out_, "IDAT", buffer_.data(), kMaxIdatSize);
        resetBuffer();
        continue;
      }
      if (flush == Z_FINISH ? status == Z_STREAM_END : z_.avail_in == 0) return;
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
  z_stream& z_;
};

}  // namespace

Bytes EncodePng(const Bitmap32& image, PngDeflate deflate) {
  // Made from the signature rather than appended to an empty vector: GCC 12's
  // optimiser cannot follow the growth of an empty vector through insert()
  // and warns of an overflow that cannot happen (-Wstringop-overflow).
  Bytes bytes(std::begin(kSignature), std::end(kSignature));
  ByteWriter out(bytes);
  WriteIhdr(out, image);
  {
    IdatStream idat(out, deflate);
    Bytes row(1 + std::size_t(image.width()) * kChannels);
    for (int y = 0; y < image.height(); ++y) {
      SubFilterRow(image.row(y), image.width(), row.data());
      idat.write(row.data(), row.size());
    }
    idat.finish();
  }
  WriteIend(out);
  return bytes;
}

}  // namespace tolvane
