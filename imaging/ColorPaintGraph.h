#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H

#include "imaging/Color.h"
#include "imaging/ColorComposite.h"
#include "imaging/ColorFill.h"
#include "imaging/ColorRaster.h"
#include "imaging/ColrTable.h"

namespace tolvane {

// What a colour glyph's walk asks of whatever draws it. Clips nest: every
// PushClip* is matched by one PopClip, and everything between is drawn only
// inside that shape (and the clips around it). A composite is drawn as
// BeginComposite, the backdrop, BeginCompositeSource, the source,
// EndComposite. Every transform maps the paint's space (font units, y up)
// to the sink's own space.
class ColorPaintSink {
 public:
  virtual ~ColorPaintSink() = default;
  virtual void PushClipGlyph(FT_UInt glyph, const Affine& toTarget) = 0;
  virtual void PushClipBox(const FontBox& box, const Affine& toTarget) = 0;
  virtual void PopClip() = 0;
  virtual void Fill(const ColorFill& fill, const Affine& toTarget) = 0;
  virtual void BeginComposite() = 0;
  virtual void BeginCompositeSource() = 0;
  virtual void EndComposite(CompositeMode mode) = 0;
};

// The colours a glyph's palette indices stand for: the face's first palette,
// and the text colour for index 0xFFFF.
struct GlyphPalette {
  const FT_Color* colors = nullptr;
  unsigned size = 0;
  TColor foreground = 0;
};

// Paints no more than this deep, this many in all, and colour lines no
// longer than this: bounds on the work one glyph can ask for. The busiest
// emoji of a common colour emoji font have about 6,700 paints.
constexpr int kMaxPaintDepth = 64;
constexpr int kMaxPaintCount = 16384;
constexpr unsigned kMaxColorStops = 1024;

// Walks the colour form of `glyph` (its paint graph, else its layers) into
// `sink`, mapped by `toTarget`. Throws Failure(FailureKind::kColorGlyph) for a
// cycle, a graph nested too deep or too large, or a paint FreeType cannot
// read.
void WalkColorGlyph(FT_Face face, const ColrTable& table, FT_UInt glyph, const Affine& toTarget,
                    const GlyphPalette& palette, ColorPaintSink& sink);

// The colour an index of the palette stands for, as a stop with `alpha`
// (0..1) applied; transparent for an index the palette lacks.
ColorStop PaletteColor(const GlyphPalette& palette, unsigned index, double alpha);

// Throws the failure of a colour glyph of `face`.
[[noreturn]] void ThrowColorGlyphFailure(FT_Face face);

}  // namespace tolvane
