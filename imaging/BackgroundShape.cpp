#include "imaging/BackgroundShape.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

constexpr double kPercent = 100.0;
constexpr double kHalfDiagonal = 0.70710678118654752;  // 1/sqrt(2)
constexpr int kLargestShapeMargin = 40;                // the composer's largest margin

// The signed distance from (x, y) to the shape's edge, in pixels, negative
// inside; the icon's centre at (c, c).
double EdgeDistance(BackgroundShape shape, double x, double y, double c) {
  const double dx = std::abs(x - c), dy = std::abs(y - c);
  if (shape == BackgroundShape::kCircle) return std::hypot(dx, dy) - c;
  const double radius = kRoundedCornerShare * 2 * c;
  const double qx = dx - (c - radius), qy = dy - (c - radius);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

std::string_view BackgroundShapeName(BackgroundShape shape) {
  switch (shape) {
    case BackgroundShape::kRounded: return "rounded";
    case BackgroundShape::kCircle: return "circle";
    case BackgroundShape::kSquare: break;
  }
  return "square";
}

std::optional<BackgroundShape> ParseBackgroundShape(std::string_view name) {
  for (BackgroundShape shape : kBackgroundShapes)
    if (BackgroundShapeName(shape) == name) return shape;
  return std::nullopt;
}

int ShapeMarginPercent(BackgroundShape shape, int marginPercent) {
  const double margin = std::clamp(marginPercent, 0, kLargestShapeMargin) / kPercent;
  const double inner = 1 - 2 * margin;  // the shrunk shape's side
  double needed = margin;
  if (shape == BackgroundShape::kCircle) needed = (1 - inner * kHalfDiagonal) / 2;
  if (shape == BackgroundShape::kRounded) needed = margin + kRoundedCornerShare * inner * (1 - kHalfDiagonal);
  return std::min(kLargestShapeMargin, int(std::ceil(needed * kPercent - 1e-9)));
}

std::vector<std::uint8_t> ShapeCoverage(BackgroundShape shape, int side, bool antialiased) {
  std::vector<std::uint8_t> coverage(std::size_t(side) * side, 255);
  if (shape == BackgroundShape::kSquare) return coverage;
  const double c = side / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double distance = EdgeDistance(shape, x + 0.5, y + 0.5, c);
      // A pixel half in and half out of a straight edge is half covered.
      const double covered = antialiased ? std::clamp(0.5 - distance, 0.0, 1.0) : (distance <= 0 ? 1.0 : 0.0);
      coverage[std::size_t(y) * side + x] = std::uint8_t(std::lround(covered * 255));
    }
  return coverage;
}

}  // namespace tolvane
