/*
 * Decides whether a symbol gets a colour picture, draws that picture on squares of the sizes asked
 * for, and turns a drawn square into a 24-bit icon. Drawing measures the ink of the glyph's pieces
 * in font units, builds one map per side from font units to pixels, and paints the pieces through
 * it by the glyph's format. The layout and strike queries use the same measuring and mapping, so
 * their answers agree with what is drawn. PaintColorPicture is a separate last step on a finished
 * raster.
 */
#include "imaging/ColorIcons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "imaging/BitmapColorGlyph.h"
#include "imaging/EmojiPresentation.h"
#include "imaging/FontLibrary.h"
#include "imaging/PreviewComposer.h"
#include "imaging/SvgColorGlyph.h"
#include "imaging/TextSymbols.h"
#include "imaging/VectorColorGlyph.h"

namespace tolvane {
namespace {

constexpr int kPercent = 100;

// A strike's picture is read once a drawing, whatever the sizes.
class StrikeCache {
 public:
  const StrikeBitmap& Get(FT_Face face, FT_UInt glyph, double pixelsPerEm) {
    StrikeBitmap bitmap = LoadStrikeBitmap(face, glyph, pixelsPerEm);
    const auto key = std::make_pair(glyph, bitmap.ppem);
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    return kept_.emplace(key, std::move(bitmap)).first->second;
  }

 private:
  // Keyed by the ppem of the strike that was found, not the size asked for, so sizes served by one
  // strike share an entry. Map nodes do not move, so references handed out by Get stay good while
  // later strikes are added.
  std::map<std::pair<FT_UInt, double>, StrikeBitmap> kept_;
};

std::optional<FontBox> PieceBounds(const ColorGlyph& glyph, const ColorPiece& piece, StrikeCache& strikes) {
  std::optional<FontBox> box;
  if (glyph.format == ColorFormat::kBitmap) {
    const StrikeBitmap& bitmap = strikes.Get(glyph.face, piece.glyphIndex, 0);
    if (bitmap.width > 0) box = StrikeBounds(glyph.face, bitmap);
  } else if (glyph.format == ColorFormat::kSvg) {
    box = SvgColorBounds(glyph.face, piece.glyphIndex);
  } else {
    box = VectorColorBounds(glyph.face, piece.glyphIndex);
  }
  // Pieces are placed by offsets in font units, so the box is shifted before it is joined with the
  // others.
  if (box) *box = FontBox{box->xMin + piece.x, box->yMin + piece.y, box->xMax + piece.x, box->yMax + piece.y};
  return box;
}

std::optional<FontBox> PictureBounds(const ColorGlyph& glyph, StrikeCache& strikes) {
  std::optional<FontBox> all;
  for (const ColorPiece& piece : glyph.pieces)
    if (const std::optional<FontBox> box = PieceBounds(glyph, piece, strikes))
      all = all ? FontBox{std::min(all->xMin, box->xMin), std::min(all->yMin, box->yMin),
                          std::max(all->xMax, box->xMax), std::max(all->yMax, box->yMax)}
                : *box;
  return all;
}

// Font units to the pixels of a `side` square for the layout.
Affine PictureToSquare(const ColorGlyph& glyph, const FontBox& ink, bool center, int marginPercent, int side) {
  const double content = side * (kPercent - 2.0 * std::clamp(marginPercent, 0, kMaxMarginPercent)) / kPercent;
  const double half = side / 2.0;
  Affine map;
  if (center) {
    // The longer side of the ink fills the content: with side 100, margin 10 and ink 800 by 400
    // units, content is 80 and the scale 0.1. The offsets then put the ink's middle at 50, 50.
    // Both callers rule out ink without width or height first, which keeps the divisor above zero.
    const double scale = content / std::max(ink.xMax - ink.xMin, ink.yMax - ink.yMin);
    map = Affine{scale, 0, 0, -scale, half - scale * (ink.xMin + ink.xMax) / 2, half + scale * (ink.yMin + ink.yMax) / 2};
  } else {
    const double scale = content / UnitsPerEm(glyph.face);
    const double baseline = (side - content) / 2 + EmTopShare(glyph.face) * content;
    map = Affine{scale, 0, 0, -scale, half - scale * glyph.advance / 2, baseline};
  }
  // Ink past the square's edges shrinks the picture about the centre.
  const double left = map.xx * ink.xMin + map.dx, right = map.xx * ink.xMax + map.dx;
  const double top = map.yy * ink.yMax + map.dy, bottom = map.yy * ink.yMin + map.dy;
  // Each factor brings one edge exactly to the border, and the smallest wins. With side 100, a
  // left edge at -10 gives 50 / 60, and 50 + (-10 - 50) * 50 / 60 is 0.
  double fit = 1;
  for (const double edge : {left, top}) fit = edge < 0 ? std::min(fit, half / (half - edge)) : fit;
  for (const double edge : {right, bottom}) fit = edge > side ? std::min(fit, half / (edge - half)) : fit;
  if (fit < 1) map = map.Then(Affine{fit, 0, 0, fit, half * (1 - fit), half * (1 - fit)});
  return map;
}

}  // namespace

const ColorGlyph* ColorGlyphFor(FontLibrary& fonts, const PreviewOptions& options) {
  switch (options.color) {
    case ColorChoice::kOff: return nullptr;
    case ColorChoice::kAuto:
      // Text by default, but drawn by no one-colour face: the picture
      // rather than nothing.
      if (!PresentsAsEmoji(SymbolText(options.character)) &&
          fonts.resolve(options.character, options.bold).source != GlyphSource::kMissing)
        return nullptr;
      return fonts.resolveColor(options.character);
    case ColorChoice::kOn: return fonts.resolveColor(options.character);
  }
  return nullptr;
}

std::optional<Affine> ColorPictureLayout(const ColorGlyph& glyph, bool center, int marginPercent, int side) {
  StrikeCache strikes;
  const std::optional<FontBox> ink = PictureBounds(glyph, strikes);
  // Written as negated comparisons so that a NaN bound also counts as no ink.
  if (!ink || !(ink->xMax > ink->xMin) || !(ink->yMax > ink->yMin)) return std::nullopt;
  return PictureToSquare(glyph, *ink, center, marginPercent, side);
}

int NativeSide(const ColorGlyph& glyph, bool center, int marginPercent, int side) {
  if (glyph.format != ColorFormat::kBitmap) return side;
  const std::optional<Affine> layout = ColorPictureLayout(glyph, center, marginPercent, side);
  if (!layout) return side;
  // A layout exists only if some piece has ink, so front() has a piece to name. The huge size asks
  // for the largest strike.
  const double largest = LoadStrikeBitmap(glyph.face, glyph.pieces.front().glyphIndex, 1e9).ppem;
  const double needed = layout->xx * UnitsPerEm(glyph.face);
  // Scale grows in step with the side, so the matching side is a proportion: side 256 needing 200
  // pixels per em, from a strike of 128, gives 163.84, rounded up to 164. The clamp returns the
  // asked side where the strike is larger.
  return std::clamp(int(std::ceil(side * largest / needed)), 1, side);
}

int EnlargedFromStrike(const ColorGlyph& glyph, bool center, int marginPercent, int side) {
  if (glyph.format != ColorFormat::kBitmap) return 0;
  // NativeSide rounds up: a side within a pixel of it is drawn at scale.
  return NativeSide(glyph, center, marginPercent, side) + 1 < side ? LargestStrikeHeight(glyph.face) : 0;
}

ColorPictures DrawColorPictures(const ColorGlyph& glyph, bool center, int marginPercent, std::span<const int> sizes,
                                TColor foreground) {
  StrikeCache strikes;
  ColorPictures pictures;
  // Ink is in font units, so one measurement serves all sizes. Without ink each size still gets a
  // clear raster, which keeps the images in step with the sizes.
  const std::optional<FontBox> ink = PictureBounds(glyph, strikes);
  for (const int side : sizes) {
    ColorRaster raster(side, side);
    if (ink && ink->xMax > ink->xMin && ink->yMax > ink->yMin) {
      const Affine map = PictureToSquare(glyph, *ink, center, marginPercent, side);
      for (const ColorPiece& piece : glyph.pieces) {
        const Affine placed = Affine{1, 0, 0, 1, piece.x, piece.y}.Then(map);
        if (glyph.format == ColorFormat::kSvg) {
          PaintSvgColorGlyph(glyph.face, piece.glyphIndex, placed, foreground, raster);
          continue;
        }
        if (glyph.format != ColorFormat::kBitmap) {
          PaintVectorColorGlyph(glyph.face, piece.glyphIndex, placed, foreground, raster);
          continue;
        }
        const double pixelsPerEm = map.xx * UnitsPerEm(glyph.face);
        PaintStrikeBitmap(glyph.face, strikes.Get(glyph.face, piece.glyphIndex, pixelsPerEm), placed, raster);
      }
    }
    pictures.images.push_back(std::move(raster));
  }
  return pictures;
}

Bitmap24 PaintColorPicture(const ColorRaster& picture, TColor background, std::vector<std::uint8_t>* alpha) {
  const int side = picture.width();
  Bitmap24 image(side, picture.height());
  const bool clear = background == kTransColor;
  if (alpha) alpha->assign(clear ? std::size_t(side) * picture.height() : 0, 0);
  const float under[3] = {RedOf(background) / 255.0f, GreenOf(background) / 255.0f, BlueOf(background) / 255.0f};
  auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < side; ++x) {
      const float* p = picture.pixel(x, y);
      const float a = std::clamp(p[3], 0.0f, 1.0f);
      std::uint8_t rgb[3];
      // Stored colour is premultiplied. On the key it is divided by alpha: 0.25 at alpha 0.5
      // becomes 0.5, stored as 128, and a clear pixel gets 0 instead of a division by zero.
      // Otherwise the background fills the remainder: 0.25 at alpha 0.5 over white gives 0.75,
      // stored as 191.
      for (int c = 0; c < 3; ++c) rgb[c] = clear ? (a > 0 ? byte(p[c] / a) : 0) : byte(p[c] + (1 - a) * under[c]);
      TColor colour = MakeColor(rgb[0], rgb[1], rgb[2]);
      if (!clear && colour == kTransColor) colour = kKeyStandIn;
      image.setPixel(x, y, colour);
      if (clear && alpha) (*alpha)[std::size_t(y) * side + x] = byte(a);
    }
  return image;
}

}  // namespace tolvane
