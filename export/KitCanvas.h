#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/OutlineIcons.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

class FontLibrary;

// The images a set's files are encoded from, drawn as MakeIconKit draws them
// (see KitRenderMode), pixel for pixel what ComposeIcons and WithAlphaOrKey
// make of the same choices.
//
// A whole-palette run draws a few million pixels a set, and fresh memory for
// each image costs more than drawing it (the system zeroes every new page),
// so each drawing thread keeps its canvas from one set to the next:
//  - images land in buffers kept by side, the alpha written beside the
//    colour in one pass, with no 24-bit image in between where the glyph is
//    drawn from its outline on a square or clear background;
//  - each side's glyph coverage is drawn once a set for every look with the
//    same layout and mode (the maskable icon and the monochrome one), all
//    sides of a layout and mode in one pass over the outline, so that the
//    automatic mode draws its large reference once for them all, and not at
//    all where a side it needs is that drawing (a desktop set's 256).
// Anything else (a sampled side, a shaped opaque background) is composed as
// the files alone would, into the same buffers.
class KitCanvas {
 public:
  KitCanvas() = default;
  KitCanvas(const KitCanvas&) = delete;
  KitCanvas& operator=(const KitCanvas&) = delete;

  // The calling thread's canvas, emptied for a new set: the images drawn
  // for the last set are gone.
  static KitCanvas& ForNewSet();

  // The icons of `look` at each of `sides`, each in KitRenderMode(render,
  // side). Valid until the thread's next ForNewSet().
  std::vector<const Bitmap32*> Draw(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render,
                                    std::span<const int> sides);

 private:
  struct Buffer {
    std::unique_ptr<Bitmap32> image;
    bool taken = false;
  };
  // One side's coverage for a layout and mode, for the set being drawn.
  struct DrawnCoverage {
    bool bold;
    bool center;
    int marginPercent;
    RenderMode mode;
    int side;
    Coverage coverage;
  };

  Bitmap32& Take(int side);
  void Give(const Bitmap32& image);
  void Empty();
  const Coverage& CoverageOf(const PreviewOptions& look, RenderMode mode, int side) const;
  void DrawCoverage(FontLibrary& fonts, const PreviewOptions& look, RenderMode mode, std::span<const int> sides);
  const Bitmap32& Paint(const PreviewOptions& look, RenderMode mode, int side);
  void Compose(FontLibrary& fonts, const PreviewOptions& look, RenderMode mode, std::span<const int> sides,
               std::span<const Bitmap32*> into);

  std::vector<Buffer> buffers_;
  std::vector<DrawnCoverage> coverage_;
};

}  // namespace tolvane
