#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// Synthetic bold grows a glyph's outline on every side by a share of the em.
// FreeType's own strength, a 24th of the em, doubles the thin strokes of a
// light design but hardly shows on a heavy one, so a block drawn in one
// family came out in two weights. The share is instead chosen per glyph to
// add about the same part of its regular ink, within these bounds.
inline constexpr FT_Fixed kLeastEmboldenShare = 0x10000 / 96;
inline constexpr FT_Fixed kMostEmboldenShare = 0x10000 / 24;

// A family's own bold glyph that adds less than a tenth to its regular
// glyph's ink (at one size) does not read as bold, and is emboldened instead.
// One that loses ink is a real bold too, down to this share: a white figure
// on a black disc loses ink as its strokes grow.
inline constexpr double kLeastBoldGain = 0.10;
inline constexpr double kMostBoldLoss = 0.05;

inline bool SameWeight(double boldInk, double regularInk) {
  return boldInk < regularInk * (1 + kLeastBoldGain) && boldInk >= regularInk * (1 - kMostBoldLoss);
}

// The ink a glyph drawn unhinted at a small measuring size holds, in pixels
// of full coverage, grown first by `share` of the em (16.16) when not 0.
double GlyphInk(FT_Face face, FT_UInt glyphIndex, FT_Fixed share);

// The share of the em that grows the glyph's ink to about the bold ink the
// families that have a bold show over their regular, within the bounds above.
FT_Fixed EvenEmboldenShare(FT_Face face, FT_UInt glyphIndex);

// Grows the loaded outline in the face's glyph slot by `share` of the em on
// every side, keeping its place: FreeType's emboldening grows up and to the
// right only, so the outline moves back by half the growth.
void EmboldenEvenly(FT_Face face, FT_Fixed share);

}  // namespace tolvane
