// What PlanIcons makes of a request: the choices both front ends hand it,
// checked against each other once.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "export/IconRequest.h"

namespace tolvane {
namespace {

// Each row of a table changes a default IconRequest through its ask function, and the loop passes
// the result to PlanIcons. The answer is either a plan or a RequestProblem, and the row's expected
// value says which one must come back. For a plan a predicate looks only at the fields that row is
// about; for a problem the exact value is compared. Rows share no state, so their order does not
// matter.
struct PlanCase {
  const char* what;
  std::function<void(IconRequest&)> ask;
  // The predicate has to stay the first alternative, because the loop fetches it by index 0. A
  // lambda converts only to the function and an enum value only to the problem, so a row can give
  // either without naming the type.
  std::variant<std::function<bool(const IconPlan&)>, RequestProblem> expected;
};

// Some clashes are settled quietly and others refused. Transparency asked of a bitmap is dropped,
// and so is a shape with shapeIsKept set: a kept circle becomes a square. The same circle without
// that flag gives kShapeBitmap.
TEST(PlanIcons, DecidesWhatTheChoicesMeanTogether) {
  const PlanCase cases[] = {
      {"defaults", [](IconRequest&) {},
       [](const IconPlan& p) {
         // The sizes are compared in order, largest first. look.render holds kSample while render
         // is empty, which tells a default mode from a chosen one; the rows for sets rely on that
         // difference.
         return p.format == FileFormat::kPng && p.sizes == std::vector<int>{48, 32, 16} &&
                p.look.render == RenderMode::kSample && !p.render && !p.kit;
       }},
      {"bmp keeps no transparency", [](IconRequest& r) { r.format = FileFormat::kBitmap; r.transparent = true; },
       [](const IconPlan& p) { return !p.look.transparent; }},
      {"a set keeps it", [](IconRequest& r) { r.kit = IconKit::kWeb; r.transparent = true; },
       [](const IconPlan& p) { return p.look.transparent; }},
      {"a set's sides choose their own mode", [](IconRequest& r) { r.kit = IconKit::kDesktop; },
       [](const IconPlan& p) { return !p.render; }},
      {"a chosen mode reaches files and sets", [](IconRequest& r) { r.kit = IconKit::kWeb; r.render = RenderMode::kSmooth; },
       [](const IconPlan& p) { return p.render == RenderMode::kSmooth && p.look.render == RenderMode::kSmooth; }},
      {"one icon file is .ico", [](IconRequest& r) { r.multiIco = true; },
       [](const IconPlan& p) { return p.format == FileFormat::kIcon && p.multiIco; }},
      {"a kept shape is dropped for bmp",
       [](IconRequest& r) { r.format = FileFormat::kBitmap; r.shape = BackgroundShape::kCircle; r.shapeIsKept = true; },
       [](const IconPlan& p) { return p.look.shape == BackgroundShape::kSquare; }},
      {"and for a transparent background",
       [](IconRequest& r) { r.transparent = true; r.shape = BackgroundShape::kRounded; r.shapeIsKept = true; },
       [](const IconPlan& p) { return p.look.shape == BackgroundShape::kSquare && p.look.transparent; }},
      {"a kept shape holds where it can",
       [](IconRequest& r) { r.format = FileFormat::kIcon; r.shape = BackgroundShape::kCircle; r.shapeIsKept = true; },
       [](const IconPlan& p) { return p.look.shape == BackgroundShape::kCircle; }},
      {"an asked shape with bmp", [](IconRequest& r) { r.format = FileFormat::kBitmap; r.shape = BackgroundShape::kCircle; },
       RequestProblem::kShapeBitmap},
      {"an asked shape when transparent", [](IconRequest& r) { r.transparent = true; r.shape = BackgroundShape::kCircle; },
       RequestProblem::kShapeTransparent},
      {"a set's shape with bmp named nowhere",
       [](IconRequest& r) { r.kit = IconKit::kWeb; r.shape = BackgroundShape::kCircle; },
       [](const IconPlan& p) { return p.look.shape == BackgroundShape::kCircle; }},
      {"a set with a format", [](IconRequest& r) { r.kit = IconKit::kWeb; r.format = FileFormat::kPng; },
       RequestProblem::kKitWithFormat},
      {"a set with sizes", [](IconRequest& r) { r.kit = IconKit::kWeb; r.sizes = std::vector<int>{16}; },
       RequestProblem::kKitWithSizes},
      {"a set with one icon file", [](IconRequest& r) { r.kit = IconKit::kDesktop; r.multiIco = true; },
       RequestProblem::kKitWithMultiIco},
      {"a chosen font reaches the plan",
       [](IconRequest& r) { r.font = FontChoice{"/fonts/a.ttf", true, 2, {}}; },
       [](const IconPlan& p) { return p.font && p.font->isFile && p.font->face == 2; }},
      {"a face of a family", [](IconRequest& r) { r.font = FontChoice{"DejaVu Sans", false, 1, {}}; },
       RequestProblem::kFaceWithoutFile},
      {"one icon file as png", [](IconRequest& r) { r.multiIco = true; r.format = FileFormat::kPng; },
       RequestProblem::kMultiIcoFormat},
  };
  for (const PlanCase& c : cases) {
    // A new request for every row keeps one row's choices from reaching the next.
    IconRequest request;
    c.ask(request);
    const std::variant<IconPlan, RequestProblem> plan = PlanIcons(request);
    // get_if gives null when the row holds a predicate, so the row, not the answer, decides which
    // branch checks it.
    if (const auto* problem = std::get_if<RequestProblem>(&c.expected)) {
      // This has to be an ASSERT: std::get on the wrong alternative would throw. A mismatch ends
      // the test here, leaving later rows unchecked.
      ASSERT_TRUE(std::holds_alternative<RequestProblem>(plan)) << c.what;
      EXPECT_EQ(std::get<RequestProblem>(plan), *problem) << c.what;
    } else {
      ASSERT_TRUE(std::holds_alternative<IconPlan>(plan)) << c.what;
      // With the kind of answer settled, a false predicate is reported under the row's label and
      // the loop goes on.
      EXPECT_TRUE(std::get<0>(c.expected)(std::get<IconPlan>(plan))) << c.what;
    }
  }
}

}  // namespace
}  // namespace tolvane
