#pragma once
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H

#include "imaging/ColorRaster.h"

namespace tolvane {

// One paint of a colour table's graph as stored: variable paints are read
// at the font's default (their variation indices are skipped). Offsets are
// from the table's start; angles are in half turns, as stored (the sweep's
// with the one half turn its storage takes off added back).
struct ColrPaint {
  int format = 0;                 // the static format: 1 layers .. 32 composite
  std::uint32_t child = 0;        // the paint this one draws, where it has one (the composite's source)
  std::uint32_t backdrop = 0;     // the composite's backdrop
  std::uint32_t colorLine = 0;    // a gradient's colour line
  bool variableLine = false;      // whose stops carry variation indices
  std::uint32_t firstLayer = 0;   // layers
  std::uint32_t layerCount = 0;
  std::uint16_t glyph = 0;        // glyph, colour glyph
  std::uint16_t paletteIndex = 0; // solid
  double alpha = 1;
  int compositeMode = 0;
  // Numbers in the order the format stores them: gradients' points and
  // radii or centre and angles; transforms' matrix (xx yx xy yy dx dy),
  // offset, scales, angle or skews, then the centre.
  double v[6] = {0, 0, 0, 0, 0, 0};
};

// A stop of a colour line as stored.
struct ColrStop {
  double offset = 0;
  std::uint16_t paletteIndex = 0;
  double alpha = 1;
};

// The colour table (version 1's paint graphs) of a face, read from its
// bytes with every read checked against the table's end. FreeType builds
// may leave its paint API out; this reads the same data whatever the build.
class ColrTable {
 public:
  explicit ColrTable(FT_Face face);

  // The glyph's root paint.
  bool RootPaint(FT_UInt glyph, std::uint32_t& paint) const;
  // The paint at `offset`; false for one that runs past the table or has an
  // unknown format.
  bool ReadPaint(std::uint32_t offset, ColrPaint& paint) const;
  // The `index`th paint of the layer list.
  bool LayerPaint(std::uint32_t index, std::uint32_t& paint) const;
  // The stops of a colour line, at most `limit` of them; false for a line
  // that runs past the table.
  bool ColorStops(const ColrPaint& paint, unsigned limit, std::vector<ColrStop>& stops, int& extend) const;
  // The glyph's clip box, in font units.
  bool ClipBox(FT_UInt glyph, FontBox& box) const;

 private:
  bool Has(std::uint64_t offset, std::uint64_t length) const { return offset + length <= bytes_.size(); }
  std::uint32_t U8(std::uint32_t at) const { return bytes_[at]; }
  std::uint32_t U16(std::uint32_t at) const { return std::uint32_t(bytes_[at]) << 8 | bytes_[at + 1]; }
  std::uint32_t U24(std::uint32_t at) const { return U16(at) << 8 | bytes_[at + 2]; }
  std::uint32_t U32(std::uint32_t at) const { return U16(at) << 16 | U16(at + 2); }
  double S16(std::uint32_t at) const { return double(std::int16_t(U16(at))); }
  double F2Dot14(std::uint32_t at) const { return S16(at) / 16384.0; }
  double Fixed(std::uint32_t at) const { return double(std::int32_t(U32(at))) / 65536.0; }
  bool Child(std::uint32_t paint, std::uint32_t at, std::uint32_t& child) const;
  bool ReadNumbers(std::uint32_t at, int format, ColrPaint& paint) const;

  std::vector<unsigned char> bytes_;
  std::uint32_t baseGlyphList_ = 0, layerList_ = 0, clipList_ = 0;
};

// Whether the glyph has a paint graph, reading only the few bytes needed.
bool HasColrPaint(FT_Face face, FT_UInt glyph);

// The face's first palette, read from its palette table: blue, green, red,
// alpha a colour. Empty for a face without one.
std::vector<FT_Color> FirstPalette(FT_Face face);

}  // namespace tolvane
