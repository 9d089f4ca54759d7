#include "export/ColorSvgIcon.h"

#include <cstdio>
#include <optional>
#include <string>

#include "export/Base64.h"
#include "export/FileNames.h"
#include "export/PngWriter.h"
#include "export/SvgWriter.h"
#include "export/TransparencyKey.h"
#include "imaging/ColorIcons.h"
#include "imaging/Failure.h"
#include "imaging/SvgColorGlyph.h"
#include "imaging/VectorColorGlyph.h"

namespace tolvane {
namespace {

std::string OutlineElements(const ColorGlyph& glyph, const Affine& layout, TColor foreground) {
  std::string elements;
  for (std::size_t i = 0; i < glyph.pieces.size(); ++i) {
    const ColorPiece& piece = glyph.pieces[i];
    const Affine placed = Affine{1, 0, 0, 1, piece.x, piece.y}.Then(layout);
    elements += VectorColorSvg(glyph.face, piece.glyphIndex, placed, foreground, "c" + std::to_string(i) + "-");
  }
  return elements;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Each glyph's own document as an SVG image over its ink box, placed by the
// layout: the image keeps the document's ids and styles apart from this
// file's, and refers to nothing outside it. None where a glyph's document
// does not come out as a picture of its own, to be drawn as pixels instead.
std::optional<std::string> SvgDocumentImages(const ColorGlyph& glyph, const Affine& layout, TColor foreground) {
  std::string elements;
  for (const ColorPiece& piece : glyph.pieces) {
    const std::optional<SvgGlyphPicture> picture = SvgColorPicture(glyph.face, piece.glyphIndex, foreground);
    if (!picture) return std::nullopt;
    // The image's box is the ink box in the document's units, y down: flipped
    // to font units, then laid out.
    const Affine m = Affine{1, 0, 0, -1, piece.x, piece.y}.Then(layout);
    const FontBox& ink = picture->ink;
    const Bytes text(picture->document.begin(), picture->document.end());
    elements += "<image transform=\"matrix(" + Number(m.xx) + " " + Number(m.yx) + " " + Number(m.xy) + " " +
                Number(m.yy) + " " + Number(m.dx) + " " + Number(m.dy) + ")\" x=\"" + Number(ink.xMin) +
                "\" y=\"" + Number(-ink.yMax) + "\" width=\"" + Number(ink.xMax - ink.xMin) + "\" height=\"" +
                Number(ink.yMax - ink.yMin) + "\" preserveAspectRatio=\"none\" href=\"data:image/svg+xml;base64," +
                Base64(text) + "\"/>";
  }
  return elements;
}

// The picture drawn at its strike's scale, clear around it, as a PNG image
// stretched over the square.
std::string EmbeddedImage(const ColorGlyph& glyph, const PreviewOptions& look, int side, int marginPercent) {
  const int native[] = {NativeSide(glyph, look.center, marginPercent, side)};
  const ColorPictures pictures = DrawColorPictures(glyph, look.center, marginPercent, native, look.glyphColor);
  std::vector<std::uint8_t> alpha;
  const Bitmap24 image = PaintColorPicture(pictures.images.front(), kTransColor, &alpha);
  const Bytes png = EncodePng(WithAlphaOrKey(image, alpha, kTransColor));
  const std::string extent = std::to_string(side);
  return "<image width=\"" + extent + "\" height=\"" + extent + "\" href=\"data:image/png;base64," + Base64(png) +
         "\"/>";
}

}  // namespace

Bytes EncodeColorSvg(const ColorGlyph& glyph, const PreviewOptions& look, SvgBitmaps bitmaps) {
  if (glyph.format == ColorFormat::kBitmap && bitmaps == SvgBitmaps::kRefuse)
    throw Failure(FailureKind::kColorBitmapSvg, "U+" + FileStem(look.character));
  const int side = kSvgSide;
  const BackgroundShape shape = look.transparent ? BackgroundShape::kSquare : look.shape;
  const int marginPercent = ShapeMarginPercent(shape, look.marginPercent);
  const bool cut = !look.transparent && shape != BackgroundShape::kSquare;
  const std::string extent = std::to_string(side);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + extent + " " + extent + "\">";
  if (cut) svg += "<clipPath id=\"shape\">" + SvgShapeElement(shape, side) + "/></clipPath>";
  if (!look.transparent) svg += SvgShapeElement(shape, side) + " fill=\"" + SvgHexColor(look.chosenBackground) + "\"/>";
  std::string picture;
  if (glyph.format == ColorFormat::kBitmap) {
    picture = EmbeddedImage(glyph, look, side, marginPercent);
  } else if (glyph.format == ColorFormat::kSvg) {
    const std::optional<Affine> layout = ColorPictureLayout(glyph, look.center, marginPercent, side);
    const std::optional<std::string> images = layout ? SvgDocumentImages(glyph, *layout, look.glyphColor) : std::nullopt;
    picture = images ? *images : layout ? EmbeddedImage(glyph, look, side, marginPercent) : std::string();
  } else if (const std::optional<Affine> layout = ColorPictureLayout(glyph, look.center, marginPercent, side))
    picture = OutlineElements(glyph, *layout, look.glyphColor);
  svg += cut ? "<g clip-path=\"url(#shape)\">" + picture + "</g>" : picture;
  svg += "</svg>\n";
  return Bytes(svg.begin(), svg.end());
}

}  // namespace tolvane
