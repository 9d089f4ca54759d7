#pragma once
#include <cstddef>
#include <vector>

#include "imaging/ColorOutline.h"
#include "imaging/ColorPaintGraph.h"

namespace tolvane {

// Draws a colour glyph's walk into a raster: clips as coverage masks,
// composites in layers of their own. Every mask and layer is cut to the
// raster, so a glyph far off it costs nothing; the memory all of them may
// take at once is capped, and a graph that asks for more fails.
class ColorRasterPainter : public ColorPaintSink {
 public:
  ColorRasterPainter(FT_Face face, int width, int height);

  void PushClipGlyph(FT_UInt glyph, const Affine& toPixels) override;
  void PushClipBox(const FontBox& box, const Affine& toPixels) override;
  void PopClip() override;
  void Fill(const ColorFill& fill, const Affine& toPixels) override;
  void BeginComposite() override;
  void BeginCompositeSource() override;
  void EndComposite(CompositeMode mode) override;

  // The picture drawn so far, source-over onto `target`.
  void DrawOnto(ColorRaster& target) const;

 private:
  struct Layer {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<PremulColor> pixels;
    PremulColor& at(int x, int y) { return pixels[std::size_t(y - y0) * (x1 - x0) + (x - x0)]; }
  };

  void PushClip(const FT_Outline* outline, const Affine& toPixels);
  void PushLayer();
  void Reserve(std::size_t bytes);
  void Release(std::size_t bytes);

  FT_Face face_;
  int width_, height_;
  std::vector<CoverageMask> clips_;  // the innermost last; the first covers the raster
  std::vector<Layer> layers_;        // the first is the picture
  std::size_t bytes_ = 0;
};

}  // namespace tolvane
