#include "imaging/TwoLevelCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "imaging/BlendTable.h"

namespace tolvane {
namespace {

constexpr std::uint8_t kInk = kCoverageMax;
constexpr std::uint8_t kHalf = 128;
// A row or column the outline enters by less than this share of a pixel is
// the fringe of an edge, not part of what the glyph spans.
constexpr double kTipReach = 0.25;
// Pixels within this share of a line's darkest are as dark, so that a
// symmetric glyph's two tips both come back.
constexpr double kTiedShare = 0.9;

constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

class Grid {
 public:
  Grid(const Coverage& coverage, int size) : coverage_(coverage), size_(size), ink_(coverage.size(), 0) {
    for (std::size_t i = 0; i < coverage.size(); ++i) ink_[i] = coverage[i] >= kHalf;
  }

  void BringBackTips(const OutlineBox& ink);
  void JoinPieces();
  Coverage TwoLevels() const;

 private:
  std::size_t at(int x, int y) const { return std::size_t(y) * size_ + x; }
  template <typename Visit>
  void ForNeighbours(std::size_t pixel, Visit visit) const;
  // The pixels of one 8-connected piece of `inside`, starting at `start`;
  // `label` marks them with `id`.
  std::vector<std::size_t> Flood(std::size_t start, const std::function<bool(std::size_t)>& inside,
                                 std::vector<int>& label, int id) const;
  void BringBackLine(bool vertical, int line);
  void Join(const std::vector<std::size_t>& region, std::vector<int>& piece);
  bool JoinOnce(const std::vector<std::size_t>& region, std::vector<int>& piece);

  const Coverage& coverage_;
  int size_;
  std::vector<std::uint8_t> ink_;
};

template <typename Visit>
void Grid::ForNeighbours(std::size_t pixel, Visit visit) const {
  const int x = int(pixel % size_), y = int(pixel / size_);
  for (const auto& [dx, dy] : kNeighbours) {
    const int nx = x + dx, ny = y + dy;
    if (nx >= 0 && ny >= 0 && nx < size_ && ny < size_) visit(at(nx, ny));
  }
}

std::vector<std::size_t> Grid::Flood(std::size_t start, const std::function<bool(std::size_t)>& inside,
                                     std::vector<int>& label, int id) const {
  std::vector<std::size_t> pixels{start};
  label[start] = id;
  for (std::size_t next = 0; next < pixels.size(); ++next)
    ForNeighbours(pixels[next], [&](std::size_t n) {
      if (label[n] == 0 && inside(n)) {
        label[n] = id;
        pixels.push_back(n);
      }
    });
  return pixels;
}

// Sets the darkest pixels of one row (or column) of the coverage.
void Grid::BringBackLine(bool vertical, int line) {
  auto pixel = [&](int i) { return vertical ? at(line, i) : at(i, line); };
  std::uint8_t darkest = 0;
  for (int i = 0; i < size_; ++i) darkest = std::max(darkest, coverage_[pixel(i)]);
  if (darkest == 0) return;
  for (int i = 0; i < size_; ++i)
    if (coverage_[pixel(i)] >= darkest * kTiedShare) ink_[pixel(i)] = 1;
}

// On each side, the outermost line the outline reaches gets ink where the
// threshold left it short of that line.
void Grid::BringBackTips(const OutlineBox& ink) {
  auto inked = [&](bool vertical, int line) {
    for (int i = 0; i < size_; ++i)
      if (ink_[vertical ? at(line, i) : at(i, line)]) return true;
    return false;
  };
  auto first = [&](double edge) { return std::clamp(int(std::floor(edge + kTipReach)), 0, size_ - 1); };
  auto last = [&](double edge) { return std::clamp(int(std::ceil(edge - kTipReach)) - 1, 0, size_ - 1); };
  if (ink.right <= ink.left || ink.bottom <= ink.top) return;
  const std::pair<bool, int> lines[] = {
      {true, first(ink.left)}, {true, last(ink.right)}, {false, first(ink.top)}, {false, last(ink.bottom)}};
  for (const auto& [vertical, line] : lines)
    if (!inked(vertical, line)) BringBackLine(vertical, line);
}

// Joins the first ink piece of `region` to the nearest other one along the
// path of darkest coverage (Dijkstra, a pixel costing what it lacks of full
// coverage); false when the region holds one piece or none.
bool Grid::JoinOnce(const std::vector<std::size_t>& region, std::vector<int>& piece) {
  std::fill(piece.begin(), piece.end(), 0);
  int pieces = 0;
  for (std::size_t p : region)
    if (ink_[p] && piece[p] == 0) Flood(p, [&](std::size_t n) { return ink_[n] != 0; }, piece, ++pieces);
  if (pieces <= 1) return false;

  std::vector<std::uint8_t> inRegion(ink_.size(), 0);
  for (std::size_t p : region) inRegion[p] = 1;
  constexpr int kUnreached = 1 << 30;
  std::vector<int> cost(ink_.size(), kUnreached);
  std::vector<std::size_t> from(ink_.size(), SIZE_MAX);
  using Entry = std::pair<int, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (std::size_t p : region)
    if (piece[p] == 1) {
      cost[p] = 0;
      open.emplace(0, p);
    }
  while (!open.empty()) {
    const auto [c, p] = open.top();
    open.pop();
    if (c != cost[p]) continue;
    if (piece[p] > 1) {
      for (std::size_t q = from[p]; q != SIZE_MAX && piece[q] != 1; q = from[q]) ink_[q] = 1;
      return true;
    }
    ForNeighbours(p, [&](std::size_t n) {
      if (!inRegion[n]) return;
      const int step = c + (piece[n] != 0 ? 0 : 1 + kCoverageMax - coverage_[n]);
      if (step < cost[n]) {
        cost[n] = step;
        from[n] = p;
        open.emplace(step, n);
      }
    });
  }
  return false;
}

void Grid::Join(const std::vector<std::size_t>& region, std::vector<int>& piece) {
  bool any = false;
  for (std::size_t p : region) any = any || ink_[p];
  if (!any) {
    const auto darkest = std::max_element(region.begin(), region.end(),
                                          [&](std::size_t a, std::size_t b) { return coverage_[a] < coverage_[b]; });
    ink_[*darkest] = 1;
    return;
  }
  while (JoinOnce(region, piece)) {
  }
}

// Every piece of the coverage (any coverage at all) holds exactly one piece of
// ink.
void Grid::JoinPieces() {
  std::vector<int> region(ink_.size(), 0), piece(ink_.size(), 0);
  int regions = 0;
  for (std::size_t p = 0; p < ink_.size(); ++p)
    if (coverage_[p] != 0 && region[p] == 0)
      Join(Flood(p, [&](std::size_t n) { return coverage_[n] != 0; }, region, ++regions), piece);
}

Coverage Grid::TwoLevels() const {
  Coverage result(ink_.size(), 0);
  for (std::size_t i = 0; i < ink_.size(); ++i) result[i] = ink_[i] ? kInk : 0;
  return result;
}

}  // namespace

Coverage ToTwoLevels(const Coverage& coverage, int size, const OutlineBox& ink) {
  Grid grid(coverage, size);
  grid.BringBackTips(ink);
  grid.JoinPieces();
  return grid.TwoLevels();
}

}  // namespace tolvane
