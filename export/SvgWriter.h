#pragma once
#include <optional>
#include <string>

#include "export/ByteBuffer.h"
#include "imaging/Color.h"
#include "imaging/GlyphPath.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

// The outline as SVG path data ("m12 3.5l..."), relative steps in tenths
// of a unit; Android's vector drawables read the same syntax.
std::string SvgPathData(const GlyphPath& path);

// An SVG icon: a square viewBox of `side` units, the background in its shape
// unless there is none (transparent), and the glyph's outline as one path in
// the glyph colour, cut to the shape. No text and no font: it draws the same
// anywhere. Coordinates are kept to a tenth of a unit, relative steps. With
// `darkGlyphColor`, a style rule gives the glyph that colour where the page
// or browser asks for a dark colour scheme.
Bytes EncodeSvg(const GlyphPath& path, int side, TColor glyphColor, std::optional<TColor> background,
                BackgroundShape shape = BackgroundShape::kSquare, std::optional<TColor> darkGlyphColor = std::nullopt);

// The units of an SVG icon's side: the canvas's, so that the outline is
// placed as the largest smooth icon places it.
inline constexpr int kSvgSide = kCanvasSide;

// The SVG icon of `look`, drawn in `fonts`: its character, colours, transparency, bold,
// centring, margin and background shape. One file serves every size, since it scales.
// A colour picture (ColorChoice) is drawn as its colour outlines; one that
// exists only as bitmaps is embedded as a PNG image with `bitmaps` kEmbed,
// and refused with Failure(kColorBitmapSvg) with kRefuse.
enum class SvgBitmaps { kRefuse, kEmbed };
Bytes EncodeSvgIcon(FontLibrary& fonts, const PreviewOptions& look, std::optional<TColor> darkGlyphColor = std::nullopt,
                    SvgBitmaps bitmaps = SvgBitmaps::kEmbed);

// "#rrggbb".
std::string SvgHexColor(TColor color);
// A length to a tenth of a unit: "256", "102.4".
std::string SvgNumber(double units);
// The background shape's element on a `side` square, without its closing "/>".
std::string SvgShapeElement(BackgroundShape shape, int side);

}  // namespace tolvane
