#pragma once
#include <array>
#include <string>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/GlyphRasteriser.h"

namespace tolvane {

// Side of the work canvas a glyph is drawn on.
inline constexpr int kCanvasSide = 512;

// The choices a refresh reads from the window, as they stand at that moment.
struct PreviewOptions {
  char16_t character = 0x23F0;
  int fileTypeIndex = 2;              // 0 .ico, 1 .bmp, 2 .png
  TColor glyphColor = 0x000000;
  TColor chosenBackground = 0xFFFFFF;
  bool transparent = false;
  bool center = true;
  bool bold = false;
};

// The three file-name labels and the three 24-bit previews, 48, 32 and 16 pixels.
struct Preview {
  std::array<std::string, 3> labels;
  std::array<Bitmap24, 3> images;
};

// The key when a transparent background is asked for and the format can carry
// it; otherwise the chosen colour, moved one off the key if it equals it, so an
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

// Point-samples `source` onto the whole of `target`: every target pixel is an
// exact copy of one source pixel, rows and columns mapped alike. Target index
// i of N copies source index i * side div N + shift; `shift` stays below one
// sampling step.
void SampleInto(const Bitmap24& source, Bitmap24& target, int shift = 0);

// SampleInto with no shift, unless that leaves `target` all `background` while
// `source` has ink: then with the least shift that brings ink into it.
void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background);

// The three previews of a drawn canvas: the whole canvas, or with `center` its
// ink box cropped into a centred square, point-sampled to 48, 32 and 16 pixels.
std::array<Bitmap24, 3> ScalePreviews(const Bitmap24& canvas, const GlyphBounds& ink, TColor background,
                                      bool center);

Preview ComposePreview(const PreviewOptions& options);

}  // namespace tolvane
