#pragma once
#include "imaging/ColorFill.h"

namespace tolvane {

// How a composite paint joins its source over its backdrop: the Porter-Duff
// operators, then the blend modes, in the order fonts number them.
enum class CompositeMode {
  kClear, kSrc, kDest, kSrcOver, kDestOver, kSrcIn, kDestIn, kSrcOut, kDestOut, kSrcAtop,
  kDestAtop, kXor, kPlus, kScreen, kOverlay, kDarken, kLighten, kColorDodge, kColorBurn,
  kHardLight, kSoftLight, kDifference, kExclusion, kMultiply, kHue, kSaturation, kColor,
  kLuminosity,
};
constexpr int kCompositeModeCount = int(CompositeMode::kLuminosity) + 1;

// One pixel of `source` joined with one of `backdrop`, both premultiplied.
// The blend modes follow the usual compositing formulas: the blended colour
// where both are present, each alone elsewhere (source-over).
PremulColor Composite(CompositeMode mode, const PremulColor& source, const PremulColor& backdrop);

// `source` over `backdrop`.
inline PremulColor SourceOver(const PremulColor& s, const PremulColor& d) {
  const float k = 1 - s.a;
  return PremulColor{s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

}  // namespace tolvane
