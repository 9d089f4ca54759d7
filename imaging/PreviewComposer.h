#pragma once
#include <array>
#include <span>
#include <vector>

#include "imaging/BackgroundShape.h"
#include "imaging/BlendTable.h"
#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/ColorChoice.h"
#include "imaging/GlyphBounds.h"
#include "imaging/RenderMode.h"

namespace tolvane {

class FontLibrary;

// The sides of the three previews, which are also the three icon files.
inline constexpr std::array<int, 3> kPreviewSizes = {48, 32, 16};

// Side of the work canvas a glyph is drawn on.
inline constexpr int kCanvasSide = 512;

// The largest border, in percent of the icon's side, the composer leaves
// around the glyph on each side.
inline constexpr int kMaxMarginPercent = 40;

// The choices a refresh reads from the window, as they stand at that moment.
struct PreviewOptions {
  char32_t character = 0x23F0;
  TColor glyphColor = 0x000000;
  TColor chosenBackground = 0xFFFFFF;
  bool transparent = false;           // asked for, and the file format keeps it
  bool center = true;
  bool bold = false;
  int marginPercent = 0;              // background border on each side, 0..kMaxMarginPercent
  RenderMode render = kDefaultRenderMode;
  BackgroundShape shape = BackgroundShape::kSquare;  // of an opaque background; ignored when transparent
  ColorChoice color = ColorChoice::kOff;  // the colour picture, where a colour font has one, instead of the glyph colour
};

// An icon's alpha, one byte a pixel, rows top first. Only a smooth glyph on a
// transparent background has one; every other icon is opaque but where its
// pixels equal the transparency key.
using AlphaPlane = std::vector<std::uint8_t>;

// The three 24-bit previews, 48, 32 and 16 pixels, and their alpha.
struct Preview {
  std::array<Bitmap24, 3> images;
  std::array<AlphaPlane, 3> alpha;  // each empty, or one byte for each pixel of its image
};

// How an icon drawn from its outline turns coverage into pixels: on the key
// an antialiasing mode keeps the glyph colour everywhere and gives the
// coverage as alpha; otherwise each coverage is this blend of the glyph
// colour over the background.
bool CoverageIsAlpha(RenderMode mode, TColor background);
BlendTable CoverageBlend(const PreviewOptions& options, TColor background);

// The key when a transparent background is asked for; otherwise the chosen colour, moved one off the key if it equals it, so an
// opaque background never turns transparent in a written file.
TColor ResolveBackground(const PreviewOptions& options);

// Where the glyph's ink box lands in the centred square: the odd margin pixel
// goes to the right or the bottom.
struct CenteredSquare {
  int side = 0;
  int x0 = 0;
  int y0 = 0;
};
CenteredSquare CenterInk(const GlyphBounds& ink);

// The side of the square that holds a `content`-pixel square with a border of
// `marginPercent` of the result's side around it; `content` for no margin.
int PaddedSide(int content, int marginPercent);

// The icons for `options` at each of `sizes`, drawn in `fonts`. Sampled: the same pixels as
// painting the glyph on the whole canvas and point-sampling that (the tests
// keep that literal pipeline as their reference), worked out from the
// glyph's coverage without painting a canvas. Crisp and smooth:
// drawn from the outline at each size, placed alike. A smooth glyph on a
// transparent background has the glyph colour wherever it covers anything and
// the key elsewhere, and its coverage as alpha, given in `alpha` when asked
// for (empty planes for every other icon). A background shape other than the
// square draws the icon with the ink inside the shape (ShapeMarginPercent)
// and gives the shape's coverage as alpha; outside it the pixels are the key.
std::vector<Bitmap24> ComposeIcons(FontLibrary& fonts, const PreviewOptions& options, std::span<const int> sizes,
                                   std::vector<AlphaPlane>* alpha = nullptr);

Preview ComposePreview(FontLibrary& fonts, const PreviewOptions& options);

}  // namespace tolvane
