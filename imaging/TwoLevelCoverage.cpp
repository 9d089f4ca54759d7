#include "imaging/TwoLevelCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
// A figure fainter than the threshold shows by its pixels at least this share
// as covered as its most covered one: enough to draw a white digit on a black
// disc, not so many that a bar inside a frame goes white.
constexpr double kFaintShare = 0.6;

// How pieces touch: ink at an edge or a corner; white only at an edge, as
// two ink pixels meeting at a corner already part the white beside them.
enum class Touch { kEdgeOrCorner, kEdge };

// The icon with a border of one clear pixel all round, so that a pixel's
// neighbours are fixed offsets and none lies outside.
class Grid {
 public:
  Grid(const Coverage& coverage, int size, Touch touch = Touch::kEdgeOrCorner)
      : size_(size),
        stride_(size + 2),
        coverage_(std::size_t(stride_) * stride_, 0),
        ink_(coverage_.size(), 0),
        neighbours_(touch == Touch::kEdge
                        ? std::array<std::ptrdiff_t, 8>{-stride_, -1, 1, stride_}
                        : std::array<std::ptrdiff_t, 8>{-stride_ - 1, -stride_, -stride_ + 1, -1, 1, stride_ - 1,
                                                        stride_, stride_ + 1}),
        touch_(touch),
        enclosedOnly_(touch == Touch::kEdge) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t c = coverage[std::size_t(y) * size + x];
        coverage_[at(x, y)] = c;
        ink_[at(x, y)] = c >= kHalf;
      }
  }

  void BringBackTips(const OutlineBox& ink);
  void JoinPieces();
  void ReopenWhite();
  Coverage TwoLevels() const;

 private:
  std::size_t at(int x, int y) const { return std::size_t(y + 1) * stride_ + (x + 1); }
  template <typename Visit>
  void ForNeighbours(std::size_t pixel, Visit visit) const;
  // The pixels of one 8-connected piece of `inside`, starting at `start`;
  // `label` marks them with `id`.
  template <typename Inside>
  std::vector<std::size_t> Flood(std::size_t start, Inside inside, std::vector<int>& label, int id) const;
  // Labels the pieces of `inside` from 1 in the order of each one's first
  // pixel along the rows, as flooding them in that order does; their count.
  template <typename Inside>
  int Label(Inside inside, std::vector<int>& label) const;
  void BringBackLine(bool vertical, int line);
  void Join(const std::vector<std::size_t>& region);
  void JoinAll(const std::vector<std::size_t>& region, int pieces);
  void BringBackFaint(const std::vector<std::size_t>& region);
  int CountPieces() const;
  std::size_t FirstInk(const std::vector<std::size_t>& region) const {
    return *std::find_if(region.begin(), region.end(), [&](std::size_t p) { return piece_[p] != 0; });
  }

  int size_;
  int stride_;
  Coverage coverage_;
  std::vector<std::uint8_t> ink_;
  std::array<std::ptrdiff_t, 8> neighbours_;  // the first four, or all eight
  Touch touch_;
  bool enclosedOnly_;  // only regions the icon's edge does not cut join
  std::vector<int> piece_;                         // each ink pixel's piece, from 1, as thresholded
  int pieces_ = 0;                                 // the last piece's label
};

template <typename Visit>
void Grid::ForNeighbours(std::size_t pixel, Visit visit) const {
  const auto neighbour = [&](int i) { visit(std::size_t(std::ptrdiff_t(pixel) + neighbours_[std::size_t(i)])); };
  neighbour(0), neighbour(1), neighbour(2), neighbour(3);
  if (touch_ == Touch::kEdgeOrCorner) neighbour(4), neighbour(5), neighbour(6), neighbour(7);
}

template <typename Inside>
std::vector<std::size_t> Grid::Flood(std::size_t start, Inside inside, std::vector<int>& label, int id) const {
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

// One pass along the rows takes each row's runs of `inside` and joins each
// to the pieces of the runs it touches in the row above (union-find); a
// second numbers the pieces as met. The border of clear pixels ends every
// run inside the grid.
template <typename Inside>
int Grid::Label(Inside inside, std::vector<int>& label) const {
  struct Run {
    std::size_t from, to;  // pixels [from, to)
    int piece;
  };
  std::vector<Run> runs;
  std::vector<int> parent{0};  // a piece's parent is an earlier piece it meets, or itself
  auto root = [&](int l) {
    while (parent[std::size_t(l)] != l) l = parent[std::size_t(l)];
    return l;
  };
  // Runs touch at an edge, or at a corner as well: a pixel further apart.
  const std::size_t reach = touch_ == Touch::kEdge ? 0 : 1;
  std::size_t above = 0, aboveEnd = 0;  // the row above's runs
  for (int y = 1; y <= size_; ++y) {
    const std::size_t rowStart = runs.size();
    for (std::size_t p = std::size_t(y) * stride_ + 1, end = p + std::size_t(size_); p < end; ++p) {
      if (!inside(p)) continue;
      const std::size_t from = p;
      while (inside(p)) ++p;
      int piece = 0;
      // Runs above that end before this one's reach pass by for good.
      while (above < aboveEnd && runs[above].to + reach <= from - stride_) ++above;
      for (std::size_t i = above; i < aboveEnd && runs[i].from < p - stride_ + reach; ++i) {
        const int r = root(runs[i].piece);
        if (piece == 0) {
          piece = r;
        } else if (r != piece) {
          parent[std::size_t(std::max(r, piece))] = std::min(r, piece);
          piece = std::min(r, piece);
        }
      }
      if (piece == 0) {
        piece = int(parent.size());
        parent.push_back(piece);
      }
      runs.push_back({from, p, piece});
    }
    above = rowStart;
    aboveEnd = runs.size();
  }
  // Parents come before their pieces: one pass in order takes each to its root.
  for (std::size_t l = 1; l < parent.size(); ++l) parent[l] = parent[std::size_t(parent[l])];
  label.assign(ink_.size(), 0);
  std::vector<int> number(parent.size(), 0);
  int count = 0;
  for (const Run& run : runs) {
    int& n = number[std::size_t(parent[std::size_t(run.piece)])];
    if (n == 0) n = ++count;
    std::fill(label.begin() + std::ptrdiff_t(run.from), label.begin() + std::ptrdiff_t(run.to), n);
  }
  return count;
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

// The outermost column on the left and right and row at the top and bottom
// that the outline's box enters by kTipReach or more: {vertical, line}.
std::array<std::pair<bool, int>, 4> OutermostLines(const OutlineBox& ink, int size) {
  auto first = [&](double edge) { return std::clamp(int(std::floor(edge + kTipReach)), 0, size - 1); };
  auto last = [&](double edge) { return std::clamp(int(std::ceil(edge - kTipReach)) - 1, 0, size - 1); };
  return {{{true, first(ink.left)}, {true, last(ink.right)}, {false, first(ink.top)}, {false, last(ink.bottom)}}};
}

// On each side, the outermost line the outline reaches gets ink where the
// threshold left it short of that line.
void Grid::BringBackTips(const OutlineBox& ink) {
  auto inked = [&](bool vertical, int line) {
    for (int i = 0; i < size_; ++i)
      if (ink_[vertical ? at(line, i) : at(i, line)]) return true;
    return false;
  };
  if (ink.right <= ink.left || ink.bottom <= ink.top) return;
  for (const auto& [vertical, line] : OutermostLines(ink, size_))
    if (!inked(vertical, line)) BringBackLine(vertical, line);
}

// Joins the ink pieces of `region` into one, growing a tree from the first
// as Prim's algorithm does: a search from the joined ink (Dijkstra, a pixel
// costing what it lacks of full coverage) reaches the nearest piece not yet
// joined along its darkest path, which is inked; that piece and the path join
// as new starting points, and the search goes on until every piece is in.
void Grid::JoinAll(const std::vector<std::size_t>& region, int pieces) {
  constexpr int kUnreached = 1 << 30;
  std::vector<std::uint8_t> inRegion(ink_.size(), 0), joined(ink_.size(), 0);
  std::vector<int> cost(ink_.size(), kUnreached);
  std::vector<std::size_t> from(ink_.size(), SIZE_MAX);
  // An entry is its cost and pixel in one word, cost high: ordered as the
  // pair is, the cheapest first and of those the first pixel.
  using Entry = std::uint64_t;
  auto entry = [](int c, std::size_t p) { return Entry(c) << 32 | Entry(p); };
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto join = [&](std::size_t p) {
    joined[p] = 1;
    cost[p] = 0;
    from[p] = SIZE_MAX;
    open.push(entry(0, p));
  };
  for (std::size_t p : region) inRegion[p] = 1;
  // A piece of ink lies within one region: its pixels are the region's of its label.
  auto joinPiece = [&](int piece) {
    for (std::size_t q : region)
      if (piece_[q] == piece) join(q);
  };
  joinPiece(piece_[FirstInk(region)]);
  for (int left = pieces - 1; left > 0 && !open.empty();) {
    const int c = int(open.top() >> 32);
    const std::size_t p = std::size_t(open.top() & 0xFFFFFFFFu);
    open.pop();
    if (c != cost[p]) continue;
    if (piece_[p] != 0 && !joined[p]) {
      for (std::size_t q = from[p]; q != SIZE_MAX && !joined[q];) {
        const std::size_t next = from[q];
        ink_[q] = 1;
        join(q);
        q = next;
      }
      joinPiece(piece_[p]);
      --left;
      continue;
    }
    ForNeighbours(p, [&](std::size_t n) {
      if (!inRegion[n]) return;
      const int step = c + (piece_[n] != 0 ? 0 : 1 + kCoverageMax - coverage_[n]);
      if (step < cost[n]) {
        cost[n] = step;
        from[n] = p;
        open.push(entry(step, n));
      }
    });
  }
}

// A region with no ink gets its darkest pixel; one with several pieces has
// them joined. Most regions hold one piece, and cost no more than a look at
// their labels.
void Grid::Join(const std::vector<std::size_t>& region) {
  std::vector<int> labels;
  for (std::size_t p : region)
    if (piece_[p] != 0 && std::find(labels.begin(), labels.end(), piece_[p]) == labels.end())
      labels.push_back(piece_[p]);
  if (labels.empty()) {
    const auto darkest = std::max_element(region.begin(), region.end(),
                                          [&](std::size_t a, std::size_t b) { return coverage_[a] < coverage_[b]; });
    ink_[*darkest] = 1;
  } else if (labels.size() > 1) {
    JoinAll(region, int(labels.size()));
  }
}

// Every piece of the coverage (any coverage at all) holds exactly one piece of
// ink. The ink pieces are labelled once, before any is joined. A region
// holding one piece needs nothing; any other is flooded from its first pixel,
// for the order its pixels are weighed in.
void Grid::JoinPieces() {
  pieces_ = Label([&](std::size_t n) { return ink_[n] != 0; }, piece_);
  std::vector<int> region;
  const int regions = Label([&](std::size_t n) { return coverage_[n] != 0; }, region);
  constexpr int kSeveral = -1;
  std::vector<std::size_t> first(std::size_t(regions) + 1, SIZE_MAX);
  std::vector<int> inkIn(std::size_t(regions) + 1, 0);  // none, the one piece's label, or kSeveral
  std::vector<std::uint8_t> atEdge(std::size_t(regions) + 1, 0);
  for (std::size_t p = 0; p < ink_.size(); ++p) {
    const std::size_t r = std::size_t(region[p]);
    if (r == 0) continue;
    if (first[r] == SIZE_MAX) first[r] = p;
    if (const int piece = piece_[p]; piece != 0) inkIn[r] = inkIn[r] == 0 || inkIn[r] == piece ? piece : kSeveral;
  }
  if (enclosedOnly_)
    for (int i = 0; i < size_; ++i)
      for (const std::size_t p : {at(i, 0), at(i, size_ - 1), at(0, i), at(size_ - 1, i)})
        atEdge[std::size_t(region[p])] = 1;
  std::vector<int> flooded;
  for (int r = 1; r <= regions; ++r) {
    if (enclosedOnly_ ? atEdge[std::size_t(r)] != 0 : inkIn[std::size_t(r)] > 0) continue;
    if (flooded.empty()) flooded.assign(ink_.size(), 0);
    const std::vector<std::size_t> pixels =
        Flood(first[std::size_t(r)], [&](std::size_t n) { return coverage_[n] != 0; }, flooded, r);
    if (enclosedOnly_) BringBackFaint(pixels);
    Join(pixels);
  }
}

// A figure fainter than the threshold shows by its own lightest pixels: those
// at least kFaintShare as covered as the region's most covered one.
void Grid::BringBackFaint(const std::vector<std::size_t>& region) {
  std::uint8_t most = 0;
  for (std::size_t p : region) most = std::max(most, coverage_[p]);
  if (most >= kInk) return;
  bool added = false;
  for (std::size_t p : region)
    if (!ink_[p] && coverage_[p] >= most * kFaintShare) ink_[p] = added = true;
  // Pieces are labelled afresh for what was added.
  if (!added) return;
  for (std::size_t p : region) piece_[p] = 0;
  for (std::size_t p : region)
    if (ink_[p] && piece_[p] == 0)
      Flood(p, [&](std::size_t n) { return ink_[n] != 0; }, piece_, ++pieces_);
}

int Grid::CountPieces() const {
  std::vector<int> label;
  return Label([&](std::size_t n) { return ink_[n] != 0; }, label);
}

// White is kept as ink is: each white figure the ink encloses (a counter, a
// white digit on a black disc, the gap of a double arrow) that the threshold
// closed or broke is drawn again along its lightest pixels, on the inverted
// coverage, where what the ink steps added counts as full ink. A figure whose
// reopening would cut the ink apart stays closed.
void Grid::ReopenWhite() {
  Coverage inverted(std::size_t(size_) * size_);
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      const std::size_t p = at(x, y);
      const bool added = ink_[p] && coverage_[p] < kHalf;
      inverted[std::size_t(y) * size_ + x] = added ? 0 : kInk - coverage_[p];
    }
  Grid white(inverted, size_, Touch::kEdge);
  white.JoinPieces();
  std::vector<std::size_t> opened;
  for (std::size_t p = 0; p < ink_.size(); ++p)
    if (white.ink_[p] && ink_[p]) opened.push_back(p);
  if (opened.empty()) return;
  const int before = CountPieces();
  for (std::size_t p : opened) ink_[p] = 0;
  if (CountPieces() <= before) return;
  // Figure by figure, then, keeping those that leave the ink whole.
  for (std::size_t p : opened) ink_[p] = 1;
  std::vector<int> figure(ink_.size(), 0);
  int figures = 0;
  for (std::size_t start : opened) {
    if (figure[start] != 0 || ink_[start] == 0) continue;
    const std::vector<std::size_t> pixels =
        white.Flood(start, [&](std::size_t n) { return white.coverage_[n] != 0; }, figure, ++figures);
    std::vector<std::size_t> cleared;
    for (std::size_t p : pixels)
      if (white.ink_[p] && ink_[p]) {
        ink_[p] = 0;
        cleared.push_back(p);
      }
    if (CountPieces() > before)
      for (std::size_t p : cleared) ink_[p] = 1;
  }
}

Coverage Grid::TwoLevels() const {
  Coverage result(std::size_t(size_) * size_, 0);
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) result[std::size_t(y) * size_ + x] = ink_[at(x, y)] ? kInk : 0;
  return result;
}

}  // namespace

Coverage WithTipsOf(const Coverage& twoLevels, const Coverage& coverage, int size, const OutlineBox& ink) {
  Coverage result = twoLevels;
  if (ink.right <= ink.left || ink.bottom <= ink.top) return result;
  auto index = [size](bool vertical, int line, int i) {
    return vertical ? std::size_t(i) * size + line : std::size_t(line) * size + i;
  };
  auto touchesInk = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < size && ny < size && twoLevels[std::size_t(ny) * size + nx])
          return true;
      }
    return false;
  };
  for (const auto& [vertical, line] : OutermostLines(ink, size)) {
    std::uint8_t darkest = 0;
    bool inked = false;
    for (int i = 0; i < size; ++i) {
      inked = inked || twoLevels[index(vertical, line, i)] != 0;
      darkest = std::max(darkest, coverage[index(vertical, line, i)]);
    }
    if (inked || darkest == 0) continue;
    for (int i = 0; i < size; ++i) {
      const int x = vertical ? line : i, y = vertical ? i : line;
      if (coverage[index(vertical, line, i)] >= darkest * kTiedShare && touchesInk(x, y))
        result[index(vertical, line, i)] = kInk;
    }
  }
  return result;
}

Coverage ToTwoLevels(const Coverage& coverage, int size, const OutlineBox& ink) {
  Grid grid(coverage, size);
  grid.BringBackTips(ink);
  grid.JoinPieces();
  grid.ReopenWhite();
  return grid.TwoLevels();
}

}  // namespace tolvane
