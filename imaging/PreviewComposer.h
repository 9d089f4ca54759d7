#pragma once
#include <array>
#include <span>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/GlyphBounds.h"

namespace tolvane {

// Side of the work canvas a glyph is drawn on.
inline constexpr int kCanvasSide = 512;

// The largest border, in percent of the icon's side, the composer leaves
// around the glyph on each side.
inline constexpr int kMaxMarginPercent = 40;

// The choices a refresh reads from the window, as they stand at that moment.
struct PreviewOptions {
  char16_t character = 0x23F0;
  TColor glyphColor = 0x000000;
  TColor chosenBackground = 0xFFFFFF;
  bool transparent = false;           // asked for, and the file format keeps it
  bool center = true;
  bool bold = false;
  int marginPercent = 0;              // background border on each side, 0..kMaxMarginPercent
};

// The three 24-bit previews, 48, 32 and 16 pixels.
struct Preview {
  std::array<Bitmap24, 3> images;
};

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

// Point-samples the square `source` onto the whole of `target`: every target
// pixel is an exact copy of one source pixel, rows and columns mapped alike.
// Target index i of N copies source index i * side div N + shift; `shift`
// stays below one sampling step.
void SampleInto(const Bitmap24& source, Bitmap24& target, int shift = 0);

// SampleInto with no shift, unless that leaves `target` all `background` while
// `source` has ink: then with the least shift that brings ink into it, and
// failing that with the source moved under the positions so that its first
// ink pixel is read.
void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background);

// The icons of a drawn canvas, literally: the whole canvas, or with `center`
// its ink box copied into a centred square, padded by the margin, then scaled
// by ScaleInto to each size.
std::vector<Bitmap24> ScaleCanvas(const Bitmap24& canvas, const GlyphBounds& ink, TColor background, bool center,
                                  std::span<const int> sizes, int marginPercent = 0);

// The icons for `options` at each of `sizes`: the same pixels as drawing the
// canvas with RenderGlyph and scaling it with ScaleCanvas, worked out from the
// glyph's coverage without painting a canvas.
std::vector<Bitmap24> ComposeIcons(const PreviewOptions& options, std::span<const int> sizes);

Preview ComposePreview(const PreviewOptions& options);

}  // namespace tolvane
