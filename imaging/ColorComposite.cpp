/*
 * Joins one premultiplied source pixel with one backdrop pixel. Composite sends modes up to kPlus
 * to PorterDuff, which weighs the premultiplied colours directly, and later ones to Blend, which
 * divides out alpha, mixes the plain colours and weighs the result by both alphas. That split, and
 * the one in Blend between channel-wise and whole-colour modes, rests on the order of
 * CompositeMode, so a mode inserted elsewhere would take the wrong path.
 */
#include "imaging/ColorComposite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvane {
namespace {

struct Rgb {
  float r, g, b;
};

// The Porter-Duff operators as the fractions of source and backdrop kept:
// result = source * Fa + backdrop * Fb, alpha alike.
PremulColor PorterDuff(CompositeMode mode, const PremulColor& s, const PremulColor& d) {
  float fa = 0, fb = 0;
  switch (mode) {
    case CompositeMode::kClear: break;
    case CompositeMode::kSrc: fa = 1; break;
    case CompositeMode::kDest: fb = 1; break;
    case CompositeMode::kSrcOver: fa = 1; fb = 1 - s.a; break;
    case CompositeMode::kDestOver: fa = 1 - d.a; fb = 1; break;
    case CompositeMode::kSrcIn: fa = d.a; break;
    case CompositeMode::kDestIn: fb = s.a; break;
    case CompositeMode::kSrcOut: fa = 1 - d.a; break;
    case CompositeMode::kDestOut: fb = 1 - s.a; break;
    case CompositeMode::kSrcAtop: fa = d.a; fb = 1 - s.a; break;
    case CompositeMode::kDestAtop: fa = 1 - d.a; fb = s.a; break;
    case CompositeMode::kXor: fa = 1 - d.a; fb = 1 - s.a; break;
    default: fa = 1; fb = 1; break;  // plus
  }
  // Plus keeps both sides in full, so alphas of 0.7 and 0.6 would reach 1.3 without the cap.
  auto mix = [&](float a, float b) { return std::min(1.0f, a * fa + b * fb); };
  return PremulColor{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(s.a, d.a)};
}

float SoftLightD(float cb) {
  return cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
}

// A separable blend of unpremultiplied channels: cb backdrop, cs source.
float BlendChannel(CompositeMode mode, float cb, float cs) {
  switch (mode) {
    case CompositeMode::kScreen: return cb + cs - cb * cs;
    // Overlay is hard light with the layers swapped, so the backdrop picks the branch: cb 0.25
    // under cs 0.8 gives 0.8 * 2 * 0.25 = 0.4.
    case CompositeMode::kOverlay: return BlendChannel(CompositeMode::kHardLight, cs, cb);
    case CompositeMode::kDarken: return std::min(cb, cs);
    case CompositeMode::kLighten: return std::max(cb, cs);
    case CompositeMode::kColorDodge:
      // Testing the backdrop first keeps black black even under a full source, and the next test
      // keeps cs = 1 from dividing by zero.
      if (cb <= 0) return 0;
      return cs >= 1 ? 1 : std::min(1.0f, cb / (1 - cs));
    case CompositeMode::kColorBurn:
      if (cb >= 1) return 1;
      return cs <= 0 ? 0 : 1 - std::min(1.0f, (1 - cb) / cs);
    case CompositeMode::kHardLight:
      return cs <= 0.5f ? cb * 2 * cs : BlendChannel(CompositeMode::kScreen, cb, 2 * cs - 1);
    case CompositeMode::kSoftLight:
      return cs <= 0.5f ? cb - (1 - 2 * cs) * cb * (1 - cb) : cb + (2 * cs - 1) * (SoftLightD(cb) - cb);
    case CompositeMode::kDifference: return std::fabs(cb - cs);
    case CompositeMode::kExclusion: return cb + cs - 2 * cb * cs;
    default: return cb * cs;  // multiply
  }
}

float Lum(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

Rgb ClipColor(Rgb c) {
  // All three channels are drawn toward the same luminosity l by one factor, so l is kept: (1.2,
  // 0.5, 0.5) has l = 0.71 and becomes about (1, 0.586, 0.586). The 1e-6 guards avoid dividing by
  // almost nothing.
  const float l = Lum(c);
  const float n = std::min({c.r, c.g, c.b});
  const float x = std::max({c.r, c.g, c.b});
  auto fix = [&](float v) {
    if (n < 0 && l - n > 1e-6f) v = l + (v - l) * l / (l - n);
    if (x > 1 && x - l > 1e-6f) v = l + (v - l) * (1 - l) / (x - l);
    return std::clamp(v, 0.0f, 1.0f);
  };
  return Rgb{fix(c.r), fix(c.g), fix(c.b)};
}

Rgb SetLum(Rgb c, float l) {
  const float d = l - Lum(c);
  return ClipColor(Rgb{c.r + d, c.g + d, c.b + d});
}

float Sat(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

Rgb SetSat(Rgb c, float s) {
  // Sorting pointers lets the smallest, middle and largest channels be rewritten in place within
  // c. The middle one is set first because it needs the old extremes: (0.2, 0.6, 1.0) with s = 0.4
  // becomes (0, 0.2, 0.4). A grey has no spread to divide by and turns to black.
  std::array<float*, 3> v{&c.r, &c.g, &c.b};
  std::sort(v.begin(), v.end(), [](float* a, float* b) { return *a < *b; });
  if (*v[2] > *v[0]) {
    *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
    *v[2] = s;
  } else {
    *v[1] = *v[2] = 0;
  }
  *v[0] = 0;
  return c;
}

Rgb BlendNonSeparable(CompositeMode mode, Rgb cb, Rgb cs) {
  switch (mode) {
    // SetSat must run before SetLum, because it drops the smallest channel to zero and so shifts
    // the luminosity.
    case CompositeMode::kHue: return SetLum(SetSat(cs, Sat(cb)), Lum(cb));
    case CompositeMode::kSaturation: return SetLum(SetSat(cb, Sat(cs)), Lum(cb));
    case CompositeMode::kColor: return SetLum(cs, Lum(cb));
    default: return SetLum(cb, Lum(cs));  // luminosity
  }
}

Rgb Unpremultiplied(const PremulColor& c) {
  // Black serves for a clear pixel, as its mixed colour later gets the weight s.a * d.a = 0.
  if (c.a <= 0) return Rgb{0, 0, 0};
  return Rgb{std::min(1.0f, c.r / c.a), std::min(1.0f, c.g / c.a), std::min(1.0f, c.b / c.a)};
}

PremulColor Blend(CompositeMode mode, const PremulColor& s, const PremulColor& d) {
  const Rgb cs = Unpremultiplied(s), cb = Unpremultiplied(d);
  Rgb mixed;
  if (mode >= CompositeMode::kHue) {
    mixed = BlendNonSeparable(mode, cb, cs);
  } else {
    mixed = Rgb{BlendChannel(mode, cb.r, cs.r), BlendChannel(mode, cb.g, cs.g), BlendChannel(mode, cb.b, cs.b)};
  }
  // sc and dc already carry their alpha, while m does not and is scaled by both. With s.a = 0.5
  // over an opaque backdrop, the result is half backdrop and half mixed colour, at alpha 1.
  const float both = s.a * d.a;
  auto channel = [&](float sc, float dc, float m) { return sc * (1 - d.a) + dc * (1 - s.a) + both * m; };
  return PremulColor{channel(s.r, d.r, mixed.r), channel(s.g, d.g, mixed.g), channel(s.b, d.b, mixed.b),
                     s.a + d.a - both};
}

}  // namespace

PremulColor Composite(CompositeMode mode, const PremulColor& source, const PremulColor& backdrop) {
  if (mode <= CompositeMode::kPlus) return PorterDuff(mode, source, backdrop);
  return Blend(mode, source, backdrop);
}

}  // namespace tolvane
