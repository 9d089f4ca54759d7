// The crisp and smooth render modes over every assigned palette character, at
// 48, 32 and 16 px, regular and bold, centred and not: one drawing pass per
// mode, on a transparent background, feeds every check.
//  - no icon breaks into more 8-connected pieces of ink than its glyph has at
//    512 px;
//  - a centred icon's ink reaches every side the crop-and-centre rule puts it
//    on, within what hinting moves an edge (no lost tip), and a mirror-symmetric glyph is not heavier on one side;
//  - smooth: every icon of 32 px and more with ink has more than two alpha
//    levels (but for glyphs of only horizontal and vertical edges, which the
//    pixel grid may hold exactly), and every pixel with any alpha has the
//    glyph colour;
//  - uncentred: per Unicode block, icons touching the bottom row are no more
//    than 1.5 times those touching the top row;
//  - smooth: at most five icons without a pixel of 75 % ink.
// The automatic mode is judged against the glyph drawn at 256 px.
// The glyph facts (pieces, symmetry) come from the glyph drawn at 512 px.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "export/FileNames.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/IconSimilarity.h"
#include "imaging/PreviewComposer.h"
#include "palette/SymbolRanges.h"
#include "tests/support/UnicodeBlocks.h"
#include "tests/support/InkPieces.h"
#include "tests/support/PaletteReport.h"
#include "tests/support/ReferenceRendering.h"

namespace tolvane {
namespace {

constexpr TColor kGlyph = 0x202020;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

using testing::FirstOf;
using testing::Hex;
using testing::Mask;
using testing::Pieces;

// What the glyph itself is, drawn at 512 px: its pieces (any coverage counts),
// whether it is mirror-symmetric left to right (half coverage and more, its
// ink box mirrored onto itself, at most 1% of the ink differing), and the
// ink box's proportions.
struct GlyphFacts {
  bool inked = false;
  int pieces = 0;
  bool symmetric = false;
  bool rectilinear = false;  // only horizontal and vertical edges: a few corners, no slopes
  GlyphBounds box;
};

GlyphFacts FactsOf(char32_t c, bool bold) {
  Bitmap24 canvas(kCanvasSide, kCanvasSide);
  GlyphBounds box;
  RenderGlyph(canvas, char16_t(c), box, kBlack, kWhite, bold);
  GlyphFacts facts;
  facts.box = box;
  Mask any{box.width(), box.height(), {}}, half{box.width(), box.height(), {}};
  for (int y = box.Top; y <= box.Bottom; ++y)
    for (int x = box.Left; x <= box.Right; ++x) {
      const std::uint8_t blue = canvas.row(y)[x * 3];
      any.ink.push_back(blue != 255);
      half.ink.push_back(blue < 128);
    }
  facts.inked = std::count(any.ink.begin(), any.ink.end(), 1) > 0 && canvas.pixel(0, 0) == kWhite;
  if (!facts.inked) return facts;
  facts.pieces = Pieces(any);
  int inkCount = 0, differing = 0;
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      inkCount += half.at(x, y);
      differing += half.at(x, y) != half.at(half.width - 1 - x, y);
    }
  facts.symmetric = inkCount > 0 && differing <= inkCount / 100;
  // A 2x2 block with one or three pixels of ink is a corner or a step of a
  // slope; rectangles have four corners each.
  int steps = 0;
  for (int y = 0; y + 1 < half.height; ++y)
    for (int x = 0; x + 1 < half.width; ++x)
      steps += (half.at(x, y) + half.at(x + 1, y) + half.at(x, y + 1) + half.at(x + 1, y + 1)) % 2;
  facts.rectilinear = steps <= 64;
  return facts;
}

struct IconInk {
  Mask mask;
  std::vector<double> weight;  // 0..1 a pixel
};

IconInk InkOf(const Bitmap24& image, const AlphaPlane& alpha) {
  IconInk ink;
  ink.mask = Mask{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const std::size_t at = std::size_t(y) * image.width() + x;
      const double w = alpha.empty() ? (image.pixel(x, y) != kTransColor ? 1.0 : 0.0) : alpha[at] / 255.0;
      ink.mask.ink.push_back(w > 0);
      ink.weight.push_back(w);
    }
  return ink;
}

GlyphBounds BoxOf(const Mask& mask) {
  GlyphBounds box{mask.width, mask.height, -1, -1};
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.at(x, y)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
  return box;
}

// Where the crop-and-centre rule puts the ink in an icon of `size`: the longer
// side of the glyph's ink box spans the icon, the shorter one is centred.
GlyphBounds ExpectedBox(const GlyphBounds& glyph, int size) {
  const double w = glyph.width(), h = glyph.height(), side = std::max(w, h);
  const double iw = size * w / side, ih = size * h / side;
  return GlyphBounds{int(std::floor((size - iw) / 2)), int(std::floor((size - ih) / 2)),
                     int(std::ceil((size + iw) / 2)) - 1, int(std::ceil((size + ih) / 2)) - 1};
}

// The horizontal centre of the icon's ink weight, from the icon's centre.
double BalanceOff(const IconInk& ink) {
  double sum = 0, moment = 0;
  for (int y = 0; y < ink.mask.height; ++y)
    for (int x = 0; x < ink.mask.width; ++x) {
      const double w = ink.weight[std::size_t(y) * ink.mask.width + x];
      sum += w;
      moment += w * x;
    }
  return sum > 0 ? moment / sum - (ink.mask.width - 1) / 2.0 : 0;
}

std::string BlockOf(char32_t c) {
  for (const UnicodeBlock& block : kUnicodeBlocks)
    if (c >= block.first && c <= block.last) return std::string(block.name);
  return "?";
}

// What each mode is allowed, in icons (blocks for the last): the goals are
// none. Smooth meets them but for the blocks whose glyphs span their em box,
// which lies lower on the canvas than the icon's bottom row for every face
// (a circled ideograph is moved up onto the bottom edge, its top a pixel or
// two below the top one).
// Crisp keeps every stroke whole, and the tips hinting pulls in come back
// from the unhinted outline. These bounds keep what is reached from getting
// worse.
struct Allowance {
  std::size_t broken, tips, lopsided, bottomHeavy;
};

Allowance AllowanceFor(RenderMode mode) {
  return mode == RenderMode::kCrisp ? Allowance{0, 0, 0, 7} : Allowance{0, 0, 0, 9};
}

class OutlineModes : public ::testing::TestWithParam<RenderMode> {};

TEST_P(OutlineModes, HoldTogetherKeepTipsAndBalanceAndSitOnTheirBaseline) {
  const RenderMode mode = GetParam();
  const bool smooth = mode == RenderMode::kSmooth;
  std::vector<std::string> broken, tips, lopsided, levels, colours, faint;
  std::map<std::string, std::pair<int, int>> edges;  // block: icons touching the top row, the bottom row
  int characters = 0;
  for (bool bold : {false, true})
    ForEachPaletteCharacter([&](char32_t c) {
      if (!IsAssignedSymbol(c)) return;
      const GlyphFacts facts = FactsOf(c, bold);
      if (!facts.inked) return;
      characters += !bold;
      for (bool center : {true, false}) {
        PreviewOptions options;
        options.character = char16_t(c);
        options.glyphColor = kGlyph;
        options.transparent = true;
        options.bold = bold;
        options.center = center;
        options.render = mode;
        std::vector<AlphaPlane> alpha;
        const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), options, kIconSizes, &alpha);
        for (std::size_t i = 0; i < images.size(); ++i) {
          const int size = images[i].width();
          const std::string name = Hex(c) + (bold ? "b" : "") + (center ? "c" : "u") + std::to_string(size);
          const IconInk ink = InkOf(images[i], alpha[i]);
          if (Pieces(ink.mask) > facts.pieces) broken.push_back(name);
          if (smooth) {
            std::set<int> seen;
            for (int y = 0; y < size; ++y)
              for (int x = 0; x < size; ++x) {
                const std::uint8_t a = alpha[i][std::size_t(y) * size + x];
                seen.insert(a);
                if (a != 0 && images[i].pixel(x, y) != kGlyph) colours.push_back(name);
              }
            // A thin stem across two pixel columns shows as two grey ones.
            if (*seen.rbegin() < 192) faint.push_back(name);
            // Rectangles on the pixel grid have nothing to smooth.
            if (size >= 32 && seen.size() <= 2 && !facts.rectilinear) levels.push_back(name);
          }
          const GlyphBounds box = BoxOf(ink.mask);
          if (center) {
            // Hinting may move an edge to the pixel grid: a pixel at 16 px,
            // two at 32, three at 48.
            const int slack = 1 + size / 24;
            const GlyphBounds expected = ExpectedBox(facts.box, size);
            if (box.Left > expected.Left + slack || box.Top > expected.Top + slack ||
                box.Right < expected.Right - slack || box.Bottom < expected.Bottom - slack)
              tips.push_back(name);
            if (facts.symmetric && std::abs(BalanceOff(ink)) > std::max(0.75, size / 32.0)) lopsided.push_back(name);
          } else {
            auto& [top, bottom] = edges[BlockOf(c) + " " + std::to_string(size) + (bold ? " bold" : "")];
            top += box.Top == 0;
            bottom += box.Bottom == size - 1;
          }
        }
      }
    });
  std::vector<std::string> lowHeavy;
  int touchTop = 0, touchBottom = 0;
  for (const auto& [block, counts] : edges) {
    touchTop += counts.first;
    touchBottom += counts.second;
  }
  for (const auto& [block, counts] : edges)
    if (counts.second > 1.5 * counts.first && counts.second > 1)
      lowHeavy.push_back(block + ": top " + std::to_string(counts.first) + ", bottom " + std::to_string(counts.second) + ";");
  std::printf(
      "%s over %d characters: %zu broken, %zu lost tips, %zu lopsided, %zu blocks bottom-heavy "
      "(uncentred icons touching the top row %d, the bottom row %d), %zu faint\n",
      std::string(RenderModeName(mode)).c_str(), characters, broken.size(), tips.size(), lopsided.size(),
      lowHeavy.size(), touchTop, touchBottom, faint.size());
  EXPECT_GT(characters, 3600);
  const Allowance allowed = AllowanceFor(mode);
  EXPECT_LE(broken.size(), allowed.broken) << "icons in more pieces than their glyph: " << FirstOf(broken);
  EXPECT_LE(tips.size(), allowed.tips) << "centred icons short of a side: " << FirstOf(tips);
  EXPECT_LE(lopsided.size(), allowed.lopsided) << "symmetric glyphs off balance: " << FirstOf(lopsided);
  EXPECT_TRUE(levels.empty()) << levels.size() << " smooth icons with two alpha levels or fewer: " << FirstOf(levels);
  EXPECT_TRUE(colours.empty()) << colours.size() << " pixels with alpha but not the glyph colour: " << FirstOf(colours);
  EXPECT_LE(lowHeavy.size(), allowed.bottomHeavy) << FirstOf(lowHeavy);
  EXPECT_LE(faint.size(), 5u) << "smooth icons without a pixel of 75 % ink: " << FirstOf(faint);
}

}  // namespace

// The mode by its name (`crisp`), for a test listing or a failure.
void PrintTo(RenderMode mode, std::ostream* os) { *os << RenderModeName(mode); }

namespace {

INSTANTIATE_TEST_SUITE_P(Modes, OutlineModes, ::testing::Values(RenderMode::kCrisp, RenderMode::kSmooth),
                         [](const auto& info) { return std::string(RenderModeName(info.param)); });

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Ink at 512 px, compared at one character height: the bold glyph is drawn at
// 486 px, so its ink counts (512/486)^2 times. Coverage summed, a pixel of
// full coverage counting 1.
struct InkMeasure {
  double ink = 0;
  bool filled = false;  // a solid shape: twice its area over its outline's length is 15% of its size or more
};

InkMeasure MeasureInk(char32_t c, bool bold) {
  Bitmap24 canvas(kCanvasSide, kCanvasSide);
  GlyphBounds box;
  RenderGlyph(canvas, char16_t(c), box, kBlack, kWhite, bold);
  InkMeasure measure;
  long area = 0, edges = 0;
  auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kCanvasSide && y < kCanvasSide && canvas.row(y)[x * 3] < 128;
  };
  for (int y = box.Top; y <= box.Bottom; ++y)
    for (int x = box.Left; x <= box.Right; ++x) {
      measure.ink += (255 - canvas.row(y)[x * 3]) / 255.0;
      if (!inked(x, y)) continue;
      ++area;
      edges += !inked(x - 1, y) + !inked(x + 1, y) + !inked(x, y - 1) + !inked(x, y + 1);
    }
  if (bold) measure.ink *= (512.0 / 486.0) * (512.0 / 486.0);
  measure.filled = edges > 0 && 2.0 * area / edges >= 0.15 * std::max(box.width(), box.height());
  return measure;
}

TEST(Bold, EveryCharacterThatIsNotASolidShapeGainsATenthOfItsInk) {
  std::vector<std::string> light;
  int solid = 0, checked = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c) || InstalledFonts().resolve(c, false).source == GlyphSource::kBlank) return;
    const InkMeasure regular = MeasureInk(c, false);
    if (regular.filled) {
      ++solid;
      return;
    }
    ++checked;
    const double ratio = MeasureInk(c, true).ink / regular.ink;
    if (ratio < 1.1) light.push_back(Hex(c) + "(" + std::to_string(ratio).substr(0, 4) + ")");
  });
  std::printf("bold over %d characters (%d solid shapes left out): %zu gain less than a tenth\n", checked, solid,
              light.size());
  // The goal is none; those left are white figures on black discs (U+24F0..,
  // U+277D..: bold strokes take ink away) and the triple and volume integrals,
  // whose own bold adds a tenth at the size the choice is measured at and a
  // little less at this one.
  EXPECT_GT(checked, 3000);
  EXPECT_LE(light.size(), 8u) << FirstOf(light);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The icon's ink as seen dark on light: 255 where the glyph is, 0 elsewhere
// (a transparent icon's alpha).
Coverage AlphaOf(const PreviewOptions& options, int size) {
  std::vector<AlphaPlane> alpha;
  const int sizes[] = {size};
  ComposeIcons(InstalledFonts(), options, sizes, &alpha);
  return alpha[0];
}

// `big` averaged down by whole boxes to `size`.
Coverage AveragedDown(const Coverage& big, int bigSize, int size) {
  const int factor = bigSize / size;
  Coverage small(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) sum += big[std::size_t((y * factor + dy) * bigSize + x * factor + dx)];
      small[std::size_t(y) * size + x] = std::uint8_t((sum + factor * factor / 2) / (factor * factor));
    }
  return small;
}

// The automatic mode, against the glyph drawn smooth at 256 px and averaged
// down: as similar as smooth on every block of 128 code points (it only
// keeps crisp where crisp is the more similar), and the cores of box drawing
// and geometric shapes, the pixels the glyph wholly covers, dark.
TEST(AutoMode, AsFaithfulAsSmoothOnEveryBlockWithDarkCoresOnLineArt) {
  for (const int size : {16, 32}) {
    std::map<char32_t, std::pair<double, double>> blocks;  // smooth, auto: summed similarity
    double core = 0;
    int cored = 0;
    ForEachPaletteCharacter([&](char32_t c) {
      if (!IsAssignedSymbol(c) || InstalledFonts().resolve(c, false).source == GlyphSource::kBlank) return;
      PreviewOptions options;
      options.character = c;
      options.transparent = true;
      options.render = RenderMode::kSmooth;
      const Coverage reference = AveragedDown(AlphaOf(options, 256), 256, size);
      const Coverage smooth = AlphaOf(options, size);
      options.render = RenderMode::kAuto;
      const Coverage automatic = AlphaOf(options, size);
      auto& [smoothSum, autoSum] = blocks[c & ~0x7Fu];
      smoothSum += StructuralSimilarity(smooth, reference, size);
      autoSum += StructuralSimilarity(automatic, reference, size);
      if ((c >= 0x2500 && c <= 0x257F) || (c >= 0x25A0 && c <= 0x25FF))
        for (std::size_t i = 0; i < reference.size(); ++i)
          if (reference[i] >= 252) {
            core += automatic[i] / 255.0;
            ++cored;
          }
    });
    for (const auto& [first, sums] : blocks)
      EXPECT_GE(sums.second, sums.first - 1e-9) << "block " << Hex(first) << " at " << size << " px";
    ASSERT_GT(cored, 0);
    std::printf("auto at %d px: line-art cores %.3f dark\n", size, core / cored);
    EXPECT_GE(core / cored, 0.95) << size << " px";
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The white an icon's ink encloses, from its alpha: the pixels under half
// ink that no path of such pixels, stepping across edges, joins to the
// icon's edge, each counted by how light it is.
double EnclosedWhiteOf(const AlphaPlane& alpha, int size) {
  auto light = [&](int x, int y) { return alpha[std::size_t(y) * size + x] < 128; };
  std::vector<std::uint8_t> outside(alpha.size(), 0);
  std::vector<std::pair<int, int>> pending;
  for (int i = 0; i < size; ++i)
    for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, size - 1}, std::pair{0, i}, std::pair{size - 1, i}})
      pending.emplace_back(x, y);
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x < 0 || y < 0 || x >= size || y >= size || !light(x, y) || outside[std::size_t(y) * size + x]) continue;
    outside[std::size_t(y) * size + x] = 1;
    pending.insert(pending.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
  }
  double white = 0;
  for (std::size_t i = 0; i < alpha.size(); ++i)
    if (alpha[i] < 128 && !outside[i]) white += (255 - alpha[i]) / 255.0;
  return white;
}

// A transparent icon's alpha; a two-level one has none but its key colour.
AlphaPlane AlphaOrKey(const Bitmap24& image, const AlphaPlane& alpha) {
  if (!alpha.empty()) return alpha;
  AlphaPlane keyed;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) keyed.push_back(image.pixel(x, y) != kTransColor ? 255 : 0);
  return keyed;
}

// Every palette character whose regular icon encloses a pixel of white or
// more (a counter, a white digit on a black disc, the gap of a double arrow)
// keeps at least 60 % of it in bold, in each outline mode, at 16 and 32 px,
// centred and not. Before bold was drawn lighter for its white, crisp had
// 538, 585, 483 and 565 icons below that share.
class BoldWhite : public ::testing::TestWithParam<RenderMode> {};

TEST_P(BoldWhite, KeepsMostOfTheRegularWeightsEnclosedWhite) {
  const RenderMode mode = GetParam();
  constexpr int kSizes[] = {16, 32};
  std::map<std::string, std::vector<std::string>> short_;  // "16 centred": icons below the share
  int withWhite = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c) || InstalledFonts().resolve(c, false).source == GlyphSource::kBlank) return;
    for (bool center : {true, false}) {
      PreviewOptions options;
      options.character = c;
      options.transparent = true;
      options.center = center;
      options.render = mode;
      std::vector<AlphaPlane> regularAlpha, boldAlpha;
      const std::vector<Bitmap24> regular = ComposeIcons(InstalledFonts(), options, kSizes, &regularAlpha);
      options.bold = true;
      const std::vector<Bitmap24> bold = ComposeIcons(InstalledFonts(), options, kSizes, &boldAlpha);
      for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        const int size = kSizes[i];
        const double white = EnclosedWhiteOf(AlphaOrKey(regular[i], regularAlpha[i]), size);
        if (white < 1) continue;
        ++withWhite;
        const double kept = EnclosedWhiteOf(AlphaOrKey(bold[i], boldAlpha[i]), size) / white;
        if (kept >= 0.6) continue;
        const std::string name = Hex(c) + "(" + std::to_string(kept).substr(0, 4) + ")";
        short_[std::to_string(size) + (center ? " centred" : " uncentred")].push_back(name);
      }
    }
  });
  std::printf("%s: %d icons with enclosed white;", std::string(RenderModeName(mode)).c_str(), withWhite);
  for (const auto& [where, names] : short_) std::printf(" %s: %zu below 60 %%;", where.c_str(), names.size());
  std::printf("\n");
  EXPECT_GT(withWhite, 2000);
  for (const auto& [where, names] : short_) EXPECT_TRUE(names.empty()) << where << ": " << FirstOf(names);
}

INSTANTIATE_TEST_SUITE_P(Modes, BoldWhite,
                         ::testing::Values(RenderMode::kCrisp, RenderMode::kSmooth, RenderMode::kAuto),
                         [](const auto& info) { return std::string(RenderModeName(info.param)); });

}  // namespace
}  // namespace tolvane
