#include "export/IcnsWriter.h"

#include <array>
#include <string_view>
#include <vector>

#include "export/PngWriter.h"

namespace tolvane {
namespace {

// The PNG entry types and the sides their images have. ic04 and ic05 (16 and
// 32) hold raw ARGB, not PNG: icp4 and icp5 carry those sides instead.
struct IcnsType {
  std::string_view name;
  int side;
};
constexpr std::array<IcnsType, 11> kPngTypes = {{
    {"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512},
    {"ic11", 32}, {"ic12", 64}, {"ic13", 256}, {"ic14", 512}, {"ic10", 1024},
}};
constexpr std::uint32_t kHeaderSize = 8;

}  // namespace

Bytes EncodeIcns(std::span<const Bitmap32> images) {
  // Each image is encoded once, however many types carry it.
  std::vector<Bytes> encoded;
  for (const Bitmap32& image : images) encoded.push_back(EncodePng(image, PngDeflate::kRuns));
  std::vector<IcnsPng> pngs;
  for (std::size_t i = 0; i < images.size(); ++i) pngs.push_back({images[i].width() == images[i].height() ? images[i].width() : 0, &encoded[i]});
  return EncodeIcnsPngs(pngs);
}

Bytes EncodeIcnsPngs(std::span<const IcnsPng> pngs) {
  Bytes body;
  ByteWriter out(body);
  for (const IcnsType& type : kPngTypes) {
    for (const IcnsPng& entry : pngs) {
      if (entry.side != type.side) continue;
      out.text(type.name);
      out.u32be(std::uint32_t(kHeaderSize + entry.png->size()));
      out.bytes(entry.png->data(), entry.png->size());
      break;
    }
  }
  Bytes file;
  ByteWriter header(file);
  header.text("icns");
  header.u32be(std::uint32_t(kHeaderSize + body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace tolvane
