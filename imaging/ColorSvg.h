#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "imaging/ColorPaintGraph.h"

namespace tolvane {

// Writes a colour glyph's walk as SVG: a glyph clip around a single fill
// becomes the filled path itself, other clips <clipPath>s; gradients are
// <linearGradient>/<radialGradient> in user space, their stops spread over
// 0..1; a sweep gradient, which SVG lacks, is a fan of one-degree wedges
// each in its middle colour. Composites are isolated groups: blend modes as
// mix-blend-mode; the Porter-Duff operators as a filter on the source that
// draws the backdrop (a definition) with feImage and joins the two with
// feComposite (in, out, atop, xor; plus as arithmetic addition).
class ColorSvgWriter : public ColorPaintSink {
 public:
  // `userBounds` is what a fill with no clip around it covers, in user units.
  ColorSvgWriter(FT_Face face, std::string_view idPrefix, const FontBox& userBounds);

  void PushClipGlyph(FT_UInt glyph, const Affine& toUser) override;
  void PushClipBox(const FontBox& box, const Affine& toUser) override;
  void PopClip() override;
  void Fill(const ColorFill& fill, const Affine& toUser) override;
  void BeginComposite() override;
  void BeginCompositeSource() override;
  void EndComposite(CompositeMode mode) override;

  // One <g> holding the definitions and the drawing.
  std::string Fragment() const;

 private:
  struct Clip {
    std::string path;  // the shape, in user units; empty for one that covers nothing
    bool evenOdd = false;
    bool opened = false;   // its group is written
    bool consumed = false; // a fill was written as the path itself
  };

  std::string NewId();
  std::string& Out() { return buffers_.back(); }
  void PushClip(std::string path, bool evenOdd);
  void OpenPendingClip();
  std::string FillAttributes(const ColorFill& fill, const Affine& toUser);
  std::string GradientStops(const ColorLine& line);
  void Sweep(const ColorFill& fill, const Affine& toUser);
  std::string BoundsRect() const;
  std::string RegionAttributes() const;
  std::string Joined(const std::string& source, const std::string& backdrop, const char* op, bool backdropFirst);

  FT_Face face_;
  std::string prefix_;
  FontBox bounds_;
  int nextId_ = 0;
  std::string defs_;
  std::vector<std::string> buffers_;  // the drawing, then composite parts being written
  std::vector<Clip> clips_;
};

}  // namespace tolvane
