/*
 * Turns a front end's open choices into one decided plan, or into the first conflict found among
 * them. PlanIcons settles the format first, since the shape check depends on it, then tests the
 * shape, set, icon file and font choices in turn before it fills the plan. LookFor is called
 * afterwards for each character, because the character and its default colour choice are not known
 * to PlanIcons.
 */
#include "export/IconRequest.h"

#include "palette/SymbolRanges.h"

namespace tolvane {
namespace {

// Takes the decided format, not the request's own, which may be empty. A set passes the bitmap
// test whatever the format, so a set asked for as .bmp with a shape is reported by KitProblem as
// kKitWithFormat.
std::optional<RequestProblem> ShapeProblem(const IconRequest& request, FileFormat format) {
  if (request.shape == BackgroundShape::kSquare) return std::nullopt;
  if (request.transparent) return RequestProblem::kShapeTransparent;
  if (format == FileFormat::kBitmap && !request.kit) return RequestProblem::kShapeBitmap;
  return std::nullopt;
}

// A set has its own formats and sizes: a request that asks for others is
// refused, not ignored.
std::optional<RequestProblem> KitProblem(const IconRequest& request) {
  if (!request.kit) return std::nullopt;
  if (request.format) return RequestProblem::kKitWithFormat;
  if (request.sizes) return RequestProblem::kKitWithSizes;
  if (request.multiIco) return RequestProblem::kKitWithMultiIco;
  return std::nullopt;
}

}  // namespace

std::variant<IconPlan, RequestProblem> PlanIcons(const IconRequest& request) {
  IconPlan plan;
  // A chosen format wins over multiIco here, so that the check below can still see the clash:
  // multiIco with PNG is refused, multiIco alone becomes an icon file.
  plan.format = request.multiIco && !request.format ? FileFormat::kIcon : request.format.value_or(kDefaultFormat);
  BackgroundShape shape = request.shape;
  if (const std::optional<RequestProblem> problem = ShapeProblem(request, plan.format)) {
    // A kept shape falls back to the square and planning goes on, so the later checks still apply
    // to the request.
    if (!request.shapeIsKept) return *problem;
    shape = BackgroundShape::kSquare;
  }
  if (const std::optional<RequestProblem> problem = KitProblem(request)) return *problem;
  if (request.multiIco && plan.format != FileFormat::kIcon) return RequestProblem::kMultiIcoFormat;
  if (request.font && !request.font->isFile && request.font->face) return RequestProblem::kFaceWithoutFile;

  PreviewOptions& look = plan.look;
  look.glyphColor = request.glyphColor;
  look.chosenBackground = request.background;
  // The sets keep a transparent background where their files can; the
  // bitmap format has none.
  look.transparent = request.transparent && (request.kit || TraitsOf(plan.format).keepsTransparency);
  look.center = request.center;
  look.bold = request.bold;
  look.marginPercent = request.marginPercent;
  look.render = request.render.value_or(kDefaultRenderMode);
  look.color = request.color.value_or(ColorChoice::kOff);
  look.shape = shape;
  plan.render = request.render;
  plan.color = request.color;
  // Only an absent list gets the default sizes; a given one is copied as it stands, even if empty.
  plan.sizes = request.sizes ? *request.sizes : std::vector<int>(kDefaultSizes.begin(), kDefaultSizes.end());
  plan.multiIco = request.multiIco;
  plan.embedBitmap = request.embedBitmap;
  plan.kit = request.kit;
  plan.kitTraits = request.kitTraits;
  plan.font = request.font;
  return plan;
}

PreviewOptions LookFor(const IconPlan& plan, char32_t character) {
  PreviewOptions look = plan.look;
  look.character = character;
  // Reads plan.color and not look.color, where PlanIcons has already turned an open choice into
  // kOff.
  look.color = plan.color.value_or(IsPaletteCharacter(character) ? ColorChoice::kOff : ColorChoice::kAuto);
  return look;
}

}  // namespace tolvane
