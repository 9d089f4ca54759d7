#include "imaging/OutlineIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "imaging/EnclosedWhite.h"
#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphOutline.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/IconSimilarity.h"
#include "imaging/InkPieces.h"
#include "imaging/OutlineColumns.h"
#include "imaging/PreviewComposer.h"
#include "imaging/StemPhase.h"
#include "imaging/SyntheticBold.h"
#include "imaging/TwoLevelCoverage.h"

namespace tolvane {
namespace {

constexpr double kSubpixel = double(kSubpixels);
constexpr double kPercent = 100.0;
// Hinting may widen a glyph by a pixel or so; a centred glyph that no longer
// fits its icon is drawn again this much smaller, a few times at most.
constexpr int kMaxFitAttempts = 4;
// How far hinting may move an edge of the ink (26.6): with the half pixel
// that whole-pixel placement adds, the ink stays within a pixel of where the
// outline puts it.
constexpr FT_Pos kHintingMoves = kSubpixels / 2;
// The automatic mode weighs crisp against smooth up to this size; above it
// antialiasing serves every glyph better than two colours.
constexpr int kLargestAutoCrisp = 48;
// It judges them against the glyph drawn this large and averaged down.
constexpr int kAutoReferenceSide = 256;
static_assert(kAutoReferenceSide > kLargestAutoCrisp, "the reference is itself an icon drawn smooth");
// Crisp must be this much the more similar: where the two are about as
// faithful, antialiasing keeps the glyph's own proportions.
constexpr double kAutoCrispMargin = 0.005;
// The thresholds crisp tries on the lightly hinted outline's coverage, where
// the hinted drawing is less similar than this to the smooth one.
constexpr int kCrispThresholds[] = {128, 96, 64, 40};
constexpr double kCrispFaithfulEnough = 0.9;
// Bold keeps at least this share of the white figures the regular weight's
// icon has (a counter, a white digit on a black disc) ...
constexpr double kLeastWhiteKept = 0.6;
// ... for a glyph with a pixel of them or more; else it is drawn lighter, at
// these shares of its emboldening, down to the regular weight.
constexpr double kLeastWhiteFigure = 1.0;
constexpr double kLighterBold[] = {0.75, 0.5, 0.25, 0.0};

// Where the pen goes in the icon (pixels, y down) and at what size the glyph
// is drawn, so that its ink lands where the sampled icon's does.
struct IconPen {
  double x = 0;
  double y = 0;
  double pixelHeight = 0;
};

// The uncentred icon is the canvas, padded by the margin as the sampled one
// is, scaled to the icon: the placement's pen scales with it.
IconPen PenOnPaddedCanvas(const CanvasPlacement& placement, int pixelHeight, const IconLayout& layout, int size) {
  const double fit = double(placement.scale) / kUnitScale;
  const double penX = ((1 - fit) * placement.centreX + placement.move.dx) / kSubpixel;
  const double penY = (placement.baseline * kSubpixel - (1 - fit) * placement.centreY + placement.move.dy) / kSubpixel;
  const int side = PaddedSide(layout.canvasSide, layout.marginPercent);
  const int offset = (side - layout.canvasSide) / 2;
  const double scale = double(size) / side;
  return IconPen{(penX + offset) * scale, (penY + offset) * scale, pixelHeight * fit * scale};
}

// The centred icon's glyph size: the ink's longer side fills the icon less
// its margins.
double CentredPixelHeight(const CanvasPlacement& placement, int pixelHeight, const IconLayout& layout, int size) {
  const double fit = double(placement.scale) / kUnitScale;
  const double extent = std::max<double>(
      1.0, double(std::max(placement.ink.right - placement.ink.left, placement.ink.bottom - placement.ink.top)) /
               kSubpixel);
  const double share = (kPercent - 2 * std::clamp(layout.marginPercent, 0, kMaxMarginPercent)) / kPercent;
  return pixelHeight * fit * size * share / extent;
}

FT_Pos WholePixels(double pixels) { return FT_Pos(std::lround(pixels)) * kSubpixels; }

// Moves the outline, drawn with its pen at the icon's bottom-left, to where
// it belongs in an icon of `size` pixels (FreeType's y up): centred on its
// ink, or with the pen at `pen`; whole pixels wherever hinting has aligned it.
void PlaceInIcon(FT_Outline& outline, const IconPen& pen, bool center, bool wholePixels, int size) {
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  const double top = size * kSubpixel;
  FT_Pos dx, dy;
  if (center) {
    const double toCentreX = (size * kSubpixel - double(box.xMin + box.xMax)) / 2;
    const double toCentreY = (size * kSubpixel - double(box.yMin + box.yMax)) / 2;
    dx = wholePixels ? WholePixels(toCentreX / kSubpixel) : FT_Pos(std::lround(toCentreX));
    dy = WholePixels(toCentreY / kSubpixel);
  } else {
    dx = wholePixels ? WholePixels(pen.x) : FT_Pos(std::lround(pen.x * kSubpixel));
    dy = FT_Pos(top) - WholePixels(pen.y);
  }
  // Ink the placement leaves partly outside the icon comes back inside, by
  // whole pixels, as on the canvas.
  const InkExtent ink{box.xMin + dx, FT_Pos(top) - (box.yMax + dy), box.xMax + dx, FT_Pos(top) - (box.yMin + dy)};
  const InkMove move = MoveInside(ink, size);
  FT_Outline_Translate(&outline, dx + FT_Pos(move.dx), dy - FT_Pos(move.dy));
}

// Copies the rendered bitmap into the icon's coverage, clipped to the icon;
// false when it put no ink there.
bool TakeBitmap(const FT_GlyphSlot slot, int size, Coverage& coverage) {
  const FT_Bitmap& bitmap = slot->bitmap;
  bool inked = false;
  for (int row = 0; row < int(bitmap.rows); ++row) {
    const int y = size - slot->bitmap_top + row;
    if (y < 0 || y >= size) continue;
    const unsigned char* from = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    for (int column = 0; column < int(bitmap.width); ++column) {
      const int x = slot->bitmap_left + column;
      if (x < 0 || x >= size) continue;
      const std::uint8_t value = from[column];
      coverage[std::size_t(y) * size + x] = value;
      inked = inked || value != 0;
    }
  }
  return inked;
}

// A mark smaller than the rasteriser resolves still shows: the pixel under
// the middle of its ink.
void MarkMiddle(const FT_Outline& outline, int size, Coverage& coverage) {
  FT_BBox box;
  FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), &box);
  const int x = std::clamp(int(((box.xMin + box.xMax) / 2) >> 6), 0, size - 1);
  const int y = std::clamp(size - 1 - int(((box.yMin + box.yMax) / 2) >> 6), 0, size - 1);
  coverage[std::size_t(y) * size + x] = 255;
}

bool OutlineFits(FT_Outline& outline, int size) {
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  const FT_Pos limit = FT_Pos(size) * kSubpixels;
  return box.xMax - box.xMin <= limit && box.yMax - box.yMin <= limit;
}

OutlineBox BoxInIcon(FT_Outline& outline, int size) {
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  return OutlineBox{box.xMin / kSubpixel, size - box.yMax / kSubpixel, box.xMax / kSubpixel, size - box.yMin / kSubpixel};
}

// Loads the outline at the face's current size hinted with `hinting`, so
// that stems and edges sit on whole pixels, unless hinting moves an edge of
// the ink by more than half a pixel (small figures snapped to a zone, a
// star's points pulled in) or widens the ink beyond the icon, either of which
// would cut a tip off; then unhinted. True when hinted.
bool LoadHintedWhereItHolds(const ResolvedGlyph& glyph, FT_Int32 hinting, int size) {
  FT_BBox plain, hinted;
  FT_Outline_Get_BBox(&LoadOutline(glyph, FT_LOAD_NO_HINTING), &plain);
  FT_Outline& outline = LoadOutline(glyph, hinting);
  FT_Outline_Get_BBox(&outline, &hinted);
  const FT_Pos most = kHintingMoves;
  const bool near = std::abs(hinted.xMin - plain.xMin) <= most && std::abs(hinted.xMax - plain.xMax) <= most &&
                    std::abs(hinted.yMin - plain.yMin) <= most && std::abs(hinted.yMax - plain.yMax) <= most;
  if (near && OutlineFits(outline, size)) return true;
  LoadOutline(glyph, FT_LOAD_NO_HINTING);
  return false;
}

// Loads the glyph's outline as `mode` draws it and places it in the icon;
// the face's glyph slot holds it.
FT_Outline& PlaceIconOutline(const ResolvedGlyph& glyph, IconPen pen, bool center, RenderMode mode, int size,
                             bool hint = true) {
  const bool crisp = mode == RenderMode::kCrisp;
  for (int attempt = 1;; ++attempt) {
    SetGlyphCharSize(glyph, std::max<FT_F26Dot6>(1, FT_F26Dot6(std::lround(pen.pixelHeight * kSubpixel))));
    const bool hinted = hint && LoadHintedWhereItHolds(glyph, crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT, size);
    if (!hint) LoadOutline(glyph, FT_LOAD_NO_HINTING);
    FT_Outline& outline = glyph.run ? glyph.run->Outline() : glyph.face->glyph->outline;
    if (center && !OutlineFits(outline, size) && attempt < kMaxFitAttempts) {
      FT_BBox box;
      FT_Outline_Get_BBox(&outline, &box);
      const double extent = double(std::max(box.xMax - box.xMin, box.yMax - box.yMin)) / kSubpixel;
      pen.pixelHeight *= (size - 0.5) / extent;
      continue;
    }
    // A hinted two-level outline moves by whole pixels only, keeping its
    // stems where hinting put them.
    PlaceInIcon(outline, pen, center, crisp && hinted, size);
    return outline;
  }
}

// Renders the placed outline into the icon's coverage; false when it put no
// ink there. A large icon whose rows hold more edge cells than FreeType's
// pool (an almost level bar 1024 pixels wide) is drawn in columns instead.
bool RenderIcon(const ResolvedGlyph& glyph, FT_Outline& outline, int size, Coverage& coverage) {
  FT_GlyphSlot slot = glyph.face->glyph;
  auto inked = [&coverage] {
    return std::any_of(coverage.begin(), coverage.end(), [](std::uint8_t value) { return value != 0; });
  };
  // A text's joined outline is no slot's: it is drawn straight into the icon.
  if (glyph.run) {
    if (DrawOutlineInColumns(slot->library, outline, size, size, coverage) != 0) throw Failure(FailureKind::kGlyphDraw);
    return inked();
  }
  const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
  if (error == 0) return TakeBitmap(slot, size, coverage);
  if (error != FT_Err_Raster_Overflow || DrawOutlineInColumns(slot->library, outline, size, size / 2, coverage) != 0)
    throw Failure(FailureKind::kGlyphDraw);
  return inked();
}

// The placed outline's coverage, a glyph with ink never without any.
Coverage RenderPlaced(const ResolvedGlyph& glyph, FT_Outline& outline, int size) {
  Coverage coverage(std::size_t(size) * size, 0);
  if (!RenderIcon(glyph, outline, size, coverage) && outline.n_points > 0) MarkMiddle(outline, size, coverage);
  return coverage;
}

Coverage DrawIcon(const ResolvedGlyph& glyph, IconPen pen, bool center, RenderMode mode, int size) {
  FT_Outline& outline = PlaceIconOutline(glyph, pen, center, mode, size);
  Coverage coverage = RenderPlaced(glyph, outline, size);
  if (mode == RenderMode::kSmooth) SharpenFaintStrokes(glyph.face->glyph->library, outline, size, coverage);
  if (mode == RenderMode::kCrisp) coverage = ToTwoLevels(coverage, size, BoxInIcon(outline, size));
  return coverage;
}

IconPen PenFor(const CanvasPlacement& placement, int pixelHeight, const IconLayout& layout, int size) {
  IconPen pen = PenOnPaddedCanvas(placement, pixelHeight, layout, size);
  if (layout.center) pen.pixelHeight = CentredPixelHeight(placement, pixelHeight, layout, size);
  return pen;
}

// The automatic mode's icon: crisp where, judged against `reference` (the
// glyph drawn large, kAutoReferenceSide, and averaged down: what it covers of
// each pixel), crisp is the more faithful, smooth elsewhere and at the sizes
// where antialiasing always serves better. The reference is asked for only
// where the two drawings differ, which line art on the pixel grid does not.
Coverage DrawAutoIcon(const ResolvedGlyph& glyph, const IconPen& pen, const std::function<const Coverage&()>& reference,
                      const IconLayout& layout, int size) {
  Coverage smooth = DrawIcon(glyph, pen, layout.center, RenderMode::kSmooth, size);
  if (size > kLargestAutoCrisp) return smooth;
  Coverage crisp = DrawIcon(glyph, pen, layout.center, RenderMode::kCrisp, size);
  if (crisp == smooth) return crisp;
  const SimilarityReference averaged(AreaAveragedDown(reference(), kAutoReferenceSide, size), size);
  return averaged.Similarity(crisp) > averaged.Similarity(smooth) + kAutoCrispMargin ? crisp : smooth;
}

// Hinting may pull a tip in by up to half a pixel (the points of stacked
// bold arrows at 16 px): the unhinted outline, placed the same way, shows
// where it reaches.
Coverage KeepTips(const ResolvedGlyph& glyph, const IconPen& pen, bool center, int size, Coverage drawn) {
  FT_Outline& plain = PlaceIconOutline(glyph, pen, center, RenderMode::kSmooth, size, false);
  return WithTipsOf(drawn, RenderPlaced(glyph, plain, size), size, BoxInIcon(plain, size));
}

// Crisp, keeping the picture: the hinted outline in two levels, unless
// full hinting has pulled the drawing apart or the half-coverage threshold
// has dropped its thin strokes (a snowman's head, a knight's mane), which
// the two-level drawing of the lightly hinted outline, as smooth places it,
// at a lower threshold shows: whichever of them is the most similar to the
// smooth drawing, each kept whole by the same repair.
Coverage DrawCrispIcon(const ResolvedGlyph& glyph, const IconPen& pen, bool center, int size) {
  Coverage hinted = DrawIcon(glyph, pen, center, RenderMode::kCrisp, size);
  if (size > kLargestAutoCrisp) return hinted;
  FT_Outline& outline = PlaceIconOutline(glyph, pen, center, RenderMode::kSmooth, size);
  const Coverage light = RenderPlaced(glyph, outline, size);
  const OutlineBox box = BoxInIcon(outline, size);
  const SimilarityReference smooth(light, size);
  Coverage best = hinted;
  double bestScore = smooth.Similarity(hinted);
  if (bestScore >= kCrispFaithfulEnough) return KeepTips(glyph, pen, center, size, std::move(hinted));
  // Strokes thinner than half a pixel vanish at the half-coverage threshold:
  // lower ones keep them, the coverage scaled so that the threshold lands there.
  // A drawing equal to one already weighed scores the same and is passed by.
  std::vector<Coverage> weighed{hinted};
  for (const int threshold : kCrispThresholds) {
    Coverage scaled = light;
    for (std::uint8_t& value : scaled) value = std::uint8_t(std::min(255, value * 128 / threshold));
    Coverage placed = ToTwoLevels(scaled, size, box);
    if (std::find(weighed.begin(), weighed.end(), placed) != weighed.end()) continue;
    if (const double score = smooth.Similarity(placed); score > bestScore) {
      best = placed;
      bestScore = score;
    }
    weighed.push_back(std::move(placed));
  }
  return KeepTips(glyph, pen, center, size, std::move(best));
}

}  // namespace

void WithPlacedOutline(FontLibrary& fonts, char32_t character, const IconLayout& layout, RenderMode mode, int size,
                       const std::function<void(const FT_Outline&)>& take) {
  const ResolvedGlyph& glyph = fonts.resolve(character, layout.bold);
  if (glyph.source == GlyphSource::kBlank) return;
  const int pixelHeight = GlyphPixelHeight(layout.canvasSide, layout.bold);
  const CanvasPlacement placement = PlaceOnCanvas(fonts, glyph, layout.canvasSide, pixelHeight);
  IconPen pen = PenOnPaddedCanvas(placement, pixelHeight, layout, size);
  if (layout.center) pen.pixelHeight = CentredPixelHeight(placement, pixelHeight, layout, size);
  take(PlaceIconOutline(glyph, pen, layout.center, mode, size));
}

namespace {

// The icons of `glyph`, which draws `character` in `layout`'s weight.
std::vector<Coverage> DrawGlyphIcons(FontLibrary& fonts, char32_t character, const ResolvedGlyph& glyph,
                                     const IconLayout& layout, RenderMode mode, std::span<const int> sizes) {
  std::vector<Coverage> icons;
  const int pixelHeight = GlyphPixelHeight(layout.canvasSide, layout.bold);
  // A face whose optical size follows the icon's is a slightly different
  // design at each size: each is placed on its own canvas.
  const bool optical = fonts.FollowsOpticalSize(character, layout.bold);
  CanvasPlacement placement = PlaceOnCanvas(fonts, glyph, layout.canvasSide, pixelHeight);
  // The automatic mode's reference, drawn when first wanted and kept for
  // every size placed alike: an optical design's each size its own.
  Coverage reference;
  auto drawnReference = [&]() -> const Coverage& {
    if (reference.empty())
      reference = DrawIcon(glyph, PenFor(placement, pixelHeight, layout, kAutoReferenceSide), layout.center,
                           RenderMode::kSmooth, kAutoReferenceSide);
    return reference;
  };
  for (int size : sizes) {
    if (optical) {
      fonts.SetOpticalSize(size);
      placement = PlaceOnCanvas(fonts, glyph, layout.canvasSide, pixelHeight);
      reference.clear();
    }
    const IconPen pen = PenFor(placement, pixelHeight, layout, size);
    if (mode != RenderMode::kAuto) {
      icons.push_back(mode == RenderMode::kCrisp ? DrawCrispIcon(glyph, pen, layout.center, size)
                                                 : DrawIcon(glyph, pen, layout.center, mode, size));
    } else if (size == kAutoReferenceSide && !optical) {
      // At that size the icon is smooth, the very drawing the reference is.
      icons.push_back(drawnReference());
    } else {
      icons.push_back(DrawAutoIcon(glyph, pen, drawnReference, layout, size));
    }
  }
  if (optical) fonts.SetOpticalSize(0);
  return icons;
}

// The rows and columns an icon's ink spans: left, top, right, bottom.
std::array<int, 4> InkSpan(const Coverage& coverage, int size) {
  std::array<int, 4> span{size, size, -1, -1};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (coverage[std::size_t(y) * size + x] != 0)
        span = {std::min(span[0], x), std::min(span[1], y), std::max(span[2], x), std::max(span[3], y)};
  return span;
}

// Whether a lighter drawing keeps where the bold icon's ink reaches: centred,
// each side within what hinting may move an edge to the pixel grid (a pixel
// at 16 px, two at 32, three at 48); else not lower on its line: touching
// the top row where it does, and the bottom row only where it does.
bool ReachesAsFar(const Coverage& drawn, const Coverage& bold, int size, bool center) {
  const std::array<int, 4> a = InkSpan(drawn, size), b = InkSpan(bold, size);
  if (center) {
    const int slack = 1 + size / 24;
    return a[0] <= b[0] + slack && a[1] <= b[1] + slack && a[2] >= b[2] - slack && a[3] >= b[3] - slack;
  }
  const int last = size - 1;
  return (b[1] != 0 || a[1] == 0) && (a[3] != last || b[3] == last);
}

int InkPieces(const Coverage& coverage, int size) {
  int count = 0;
  LabelPieces(size, size, [&](int x, int y) { return coverage[std::size_t(y) * size + x] != 0; }, count);
  return count;
}

// Emboldening grows every stroke by the same width, which at a small size
// fills the white a glyph encloses: a white digit on a black disc, the gap of
// a double arrow. Where a bold icon keeps less than kLeastWhiteKept of the
// regular icon's white, it is drawn again lighter, the first drawing that
// keeps enough without more pieces of ink than the bold icon and reaching as
// far (ReachesAsFar):
//  - a family's own bold glyph thinned by shares of the growth a synthetic
//    bold would add, keeping the bold design's proportions;
//  - the regular glyph emboldened less, down to not at all (the same
//    outline, only placed as bold is);
//  - last, the regular icon itself: bold is then the regular weight, as the
//    regular design draws at that size.
// Above this side a pixel of growth no longer closes a white figure, and
// the bold weight's narrower white is its design, as the SVG icon draws it.
constexpr int kLargestLighterBoldSide = 48;

// The glyphs a bold icon short of white is drawn again from, lightest last.
std::vector<ResolvedGlyph> LighterBolds(FontLibrary& fonts, char32_t character, const ResolvedGlyph& regular) {
  const ResolvedGlyph bold = fonts.resolve(character, true);
  // A synthetic bold's own growth, or for a family's bold face the growth a
  // synthetic bold of the regular glyph would have.
  const FT_Fixed fullShare =
      bold.emboldenShare != 0 ? bold.emboldenShare : EvenEmboldenShare(regular.face, regular.glyphIndex);
  std::vector<ResolvedGlyph> glyphs;
  const bool ownBold = bold.emboldenShare == 0 && !bold.run && bold.source != GlyphSource::kBlank;
  if (ownBold)
    for (const double share : kLighterBold) {
      ResolvedGlyph thinned = bold;
      thinned.emboldenShare = -FT_Fixed(fullShare * (1 - share));
      glyphs.push_back(thinned);
    }
  for (const double share : kLighterBold) {
    ResolvedGlyph lighter = regular;
    lighter.emboldenShare = FT_Fixed(fullShare * share);
    glyphs.push_back(lighter);
  }
  return glyphs;
}

// The pieces of ink the bold glyph itself has, drawn large enough that no
// two of them touch for want of pixels: a lighter drawing may show as many,
// where the bold icon has run some together.
constexpr int kGlyphPiecesSide = 256;

int BoldGlyphPieces(FontLibrary& fonts, char32_t character, const IconLayout& layout) {
  IconLayout large = layout;
  large.center = true;
  const int side[] = {kGlyphPiecesSide};
  const ResolvedGlyph bold = fonts.resolve(character, true);
  return InkPieces(DrawGlyphIcons(fonts, character, bold, large, RenderMode::kSmooth, side)[0], kGlyphPiecesSide);
}

void KeepWhiteFigures(FontLibrary& fonts, char32_t character, const IconLayout& layout, RenderMode mode,
                      std::span<const int> sizes, std::vector<Coverage>& icons) {
  const ResolvedGlyph regular = fonts.resolve(character, false);
  // A text's glyphs are a run of several faces, each emboldened its own way.
  if (regular.source == GlyphSource::kBlank || regular.run) return;
  IconLayout regularLayout = layout;
  regularLayout.bold = false;
  // The regular icons to weigh against, at the sizes that may be drawn lighter.
  std::vector<int> small;
  std::copy_if(sizes.begin(), sizes.end(), std::back_inserter(small),
               [](int size) { return size <= kLargestLighterBoldSide; });
  if (small.empty()) return;
  const std::vector<Coverage> regularIcons = DrawGlyphIcons(fonts, character, regular, regularLayout, mode, small);
  std::vector<ResolvedGlyph> lighter;  // made for the first icon short of white
  int glyphPieces = -1;                // likewise
  for (std::size_t i = 0, next = 0; i < sizes.size(); ++i) {
    const int size = sizes[i];
    if (size > kLargestLighterBoldSide) continue;
    const Coverage& plain = regularIcons[next++];
    const double wanted = kLeastWhiteKept * EnclosedWhite(plain, size);
    if (wanted < kLeastWhiteKept * kLeastWhiteFigure || EnclosedWhite(icons[i], size) >= wanted) continue;
    const int boldPieces = InkPieces(icons[i], size);
    auto fewEnoughPieces = [&](const Coverage& drawn) {
      const int pieces = InkPieces(drawn, size);
      if (pieces <= boldPieces) return true;
      if (glyphPieces < 0) glyphPieces = BoldGlyphPieces(fonts, character, layout);
      return pieces <= glyphPieces;
    };
    // Uncentred, the regular icon sits on the line as the regular weight
    // does; every other drawing is held to where the bold one reaches.
    auto keeps = [&](const Coverage& drawn, bool onBoldLine) {
      return EnclosedWhite(drawn, size) >= wanted && fewEnoughPieces(drawn) &&
             (!(onBoldLine || layout.center) || ReachesAsFar(drawn, icons[i], size, layout.center));
    };
    if (lighter.empty()) lighter = LighterBolds(fonts, character, regular);
    bool kept = false;
    for (const ResolvedGlyph& glyph : lighter) {
      const int one[] = {size};
      Coverage drawn = std::move(DrawGlyphIcons(fonts, character, glyph, layout, mode, one)[0]);
      if ((kept = keeps(drawn, true))) {
        icons[i] = std::move(drawn);
        break;
      }
    }
    if (!kept && keeps(plain, false)) icons[i] = plain;
  }
}

}  // namespace

std::vector<Coverage> DrawOutlineIcons(FontLibrary& fonts, char32_t character, const IconLayout& layout,
                                       RenderMode mode, std::span<const int> sizes) {
  const ResolvedGlyph& glyph = fonts.resolve(character, layout.bold);
  if (glyph.source == GlyphSource::kBlank) {
    std::vector<Coverage> icons;
    for (int size : sizes) icons.emplace_back(std::size_t(size) * size, 0);
    return icons;
  }
  std::vector<Coverage> icons = DrawGlyphIcons(fonts, character, glyph, layout, mode, sizes);
  if (layout.bold) KeepWhiteFigures(fonts, character, layout, mode, sizes, icons);
  return icons;
}

}  // namespace tolvane
