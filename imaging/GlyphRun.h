#pragma once
#include <type_traits>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// One glyph of a shaped text: the face and glyph that draw it, its synthetic
// bold, and where the text's layout puts it, in the face's font units.
struct RunPiece {
  FT_Face face = nullptr;
  FT_UInt glyphIndex = 0;
  FT_Fixed emboldenShare = 0;
  int xAdvance = 0;  // to the next piece's pen
  int xOffset = 0;   // from the pen, as marks and contextual forms sit
  int yOffset = 0;
};

// A short text drawn as one glyph: its pieces laid out on one baseline, the
// pen of the first at the origin, and their outlines joined into one that
// the rest of the pipeline places, hints, renders and traces as it does a
// single glyph's. Several faces may draw the pieces (what the chosen font
// lacks falls back to the standard ones); each keeps its own font units.
class GlyphRun {
 public:
  explicit GlyphRun(std::vector<RunPiece> pieces) : pieces_(std::move(pieces)) {}

  const std::vector<RunPiece>& Pieces() const { return pieces_; }

  // Sets every piece's face to `pixels` per em, as FT_Set_Pixel_Sizes does.
  void SetPixelSize(int pixels) const;
  // Sets every piece's face to the 26.6 height, as FT_Set_Char_Size does at 72 dpi.
  void SetCharSize(FT_F26Dot6 height) const;

  // Loads every piece with `loadFlags` at its face's current size and joins
  // them into the run's outline, which stays valid until the next Load. A
  // hinted run keeps each piece on whole pixels so that hinted stems stay on
  // the pixel grid. Returns false when a piece cannot be loaded as an outline.
  bool Load(FT_Int32 loadFlags);
  FT_Outline& Outline() { return outline_; }

 private:
  void Append(const FT_Outline& piece, FT_Pos dx, FT_Pos dy);

  std::vector<RunPiece> pieces_;
  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours_;
  FT_Outline outline_{};
};

}  // namespace tolvane
