// Draws every colour glyph of the fonts named on the command line into a
// small raster and as SVG, as a fuzzing target: a broken font may fail with
// the colour glyph failure, and must do nothing worse (the sanitizers watch).
// Prints how many glyphs were drawn and how many failed.
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/Failure.h"
#include "imaging/SvgColorGlyph.h"
#include "imaging/VectorColorGlyph.h"

using namespace tolvane;

namespace {

void DrawEvery(FT_Face face, int& drawn, int& failed) {
  const double scale = face->units_per_EM > 0 ? 64.0 / face->units_per_EM : 1.0;
  const Affine toPixels{scale, 0, 0, -scale, 0, 64};
  for (FT_Long glyph = 0; glyph < face->num_glyphs && glyph < 4096; ++glyph) {
    try {
      // As the command chooses: the COLR form before an SVG document.
      const bool colr = VectorColorOf(face, FT_UInt(glyph)) != VectorColorKind::kNone;
      if (!colr && HasSvgColorGlyph(face, FT_UInt(glyph))) {
        SvgColorBounds(face, FT_UInt(glyph));
        ColorRaster raster(64, 64);
        PaintSvgColorGlyph(face, FT_UInt(glyph), toPixels, MakeColor(0, 0, 0), raster);
        SvgColorPicture(face, FT_UInt(glyph), MakeColor(0, 0, 0));
        ++drawn;
        continue;
      }
      if (!colr) continue;
      VectorColorBounds(face, FT_UInt(glyph));
      ColorRaster raster(64, 64);
      PaintVectorColorGlyph(face, FT_UInt(glyph), toPixels, MakeColor(0, 0, 0), raster);
      VectorColorSvg(face, FT_UInt(glyph), toPixels, MakeColor(0, 0, 0), "z");
      ++drawn;
    } catch (const Failure& failure) {
      if (failure.kind() != FailureKind::kColorGlyph) throw;
      ++failed;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 2;
  int drawn = 0, failed = 0, unreadable = 0;
  for (int i = 1; i < argc; ++i) {
    FT_Face face;
    if (FT_New_Face(library, argv[i], 0, &face) != 0) {
      ++unreadable;
      continue;
    }
    DrawEvery(face, drawn, failed);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  std::printf("drawn %d failed %d unreadable %d\n", drawn, failed, unreadable);
  return 0;
}
