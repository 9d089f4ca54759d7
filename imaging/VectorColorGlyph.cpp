// Placeholder until the outline colour painter lands: no face has a vector colour form.
#include "imaging/VectorColorGlyph.h"

namespace tolvane {

VectorColorKind VectorColorOf(FT_Face, FT_UInt) { return VectorColorKind::kNone; }
std::optional<FontBox> VectorColorBounds(FT_Face, FT_UInt) { return std::nullopt; }
void PaintVectorColorGlyph(FT_Face, FT_UInt, const Affine&, TColor, ColorRaster&) {}
std::string VectorColorSvg(FT_Face, FT_UInt, const Affine&, TColor, std::string_view) { return {}; }

}  // namespace tolvane
