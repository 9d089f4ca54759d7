// Draws colour glyphs of a font for a person or a script to look at:
//
//   colour_glyph_draw FONT SIDE SPAN ASCENT FOLDER GLYPH...
//
// maps font units SPAN wide (x from 0, y down from ASCENT) onto SIDE pixels
// and writes, for each glyph index, FOLDER/GLYPH.rgba (premultiplied RGBA,
// 8 bits a channel, rows top first) and FOLDER/GLYPH.svg (the glyph's SVG in
// a document of the same size). With no glyphs, draws every colour glyph of
// the font both ways and prints how many were drawn, refused and how long
// they took.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/Failure.h"
#include "imaging/VectorColorGlyph.h"

using namespace tolvane;

namespace {

void WriteGlyph(FT_Face face, FT_UInt glyph, int side, const Affine& toPixels, const std::string& folder) {
  ColorRaster raster(side, side);
  PaintVectorColorGlyph(face, glyph, toPixels, MakeColor(0, 0, 0), raster);
  std::ofstream rgba(folder + "/" + std::to_string(glyph) + ".rgba", std::ios::binary);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < 4; ++c) rgba.put(char(std::lround(std::fmin(1.0, std::fmax(0.0, raster.pixel(x, y)[c])) * 255)));
  const std::string size = std::to_string(side);
  std::ofstream(folder + "/" + std::to_string(glyph) + ".svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 "
      << size << " " << size << "\">" << VectorColorSvg(face, glyph, toPixels, MakeColor(0, 0, 0), "g") << "</svg>";
}

void DrawEvery(FT_Face face, int side, const Affine& toPixels) {
  int drawn = 0, refused = 0;
  double slowest = 0;
  FT_Long slowestGlyph = -1;
  const auto start = std::chrono::steady_clock::now();
  for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
    if (VectorColorOf(face, FT_UInt(glyph)) == VectorColorKind::kNone) continue;
    const auto begun = std::chrono::steady_clock::now();
    try {
      ColorRaster raster(side, side);
      PaintVectorColorGlyph(face, FT_UInt(glyph), toPixels, MakeColor(0, 0, 0), raster);
      VectorColorSvg(face, FT_UInt(glyph), toPixels, MakeColor(0, 0, 0), "g");
      ++drawn;
    } catch (const Failure&) {
      ++refused;
      std::printf("refused %ld\n", long(glyph));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    if (ms > slowest) slowest = ms, slowestGlyph = glyph;
  }
  const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d drawn, %d refused at %d px, raster and SVG: %.0f ms, %.2f ms a glyph, slowest %ld (%.1f ms)\n", drawn,
              refused, side, total, total / std::max(1, drawn + refused), long(slowestGlyph), slowest);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: colour_glyph_draw FONT SIDE SPAN ASCENT FOLDER [GLYPH...]\n");
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) return 2;
  const int side = std::atoi(argv[2]);
  const double scale = side / std::atof(argv[3]);
  const Affine toPixels{scale, 0, 0, -scale, 0, std::atof(argv[4]) * scale};
  if (argc == 6) DrawEvery(face, side, toPixels);
  for (int i = 6; i < argc; ++i) WriteGlyph(face, FT_UInt(std::atoi(argv[i])), side, toPixels, argv[5]);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
