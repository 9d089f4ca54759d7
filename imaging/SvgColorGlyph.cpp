#include "imaging/SvgColorGlyph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "imaging/BitmapColorGlyph.h"
#include "imaging/ColorPaintGraph.h"
#include "imaging/SvgRenderer.h"
#include "imaging/SvgTable.h"

namespace tolvane {
namespace {

// Past this many other glyphs in one document, they are hidden by the id's
// prefix rather than one by one.
constexpr FT_UInt kHiddenById = 512;

std::string ElementId(FT_UInt glyph) { return "glyph" + std::to_string(glyph); }

// y down (the document) to y up (the font), and back: its own inverse.
constexpr Affine kFlip{1, 0, 0, -1, 0, 0};

// The viewport a face's documents are drawn in: one em square at the origin.
SvgBox EmSquare(FT_Face face) { return SvgBox{0, 0, UnitsPerEm(face), UnitsPerEm(face)}; }

FontBox ToFontUnits(const SvgBox& box) { return FontBox{box.x, -(box.y + box.height), box.x + box.width, -box.y}; }

// Where the document's root element starts, past the XML declaration,
// comments, processing instructions and the document type; none where the
// prolog is not one this reads.
std::optional<std::size_t> RootStart(std::string_view text) {
  std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    if (std::isspace(static_cast<unsigned char>(rest[0]))) {
      ++at;
    } else if (rest.starts_with("<?") || rest.starts_with("<!--")) {
      const std::string_view end = rest[1] == '?' ? "?>" : "-->";
      const std::size_t close = rest.find(end);
      if (close == std::string_view::npos) return std::nullopt;
      at += close + end.size();
    } else if (rest.starts_with("<!DOCTYPE")) {
      // Up to its '>' outside quotes and the internal subset's brackets.
      int depth = 0;
      char quote = 0;
      std::size_t i = 9;
      for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote) quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'') quote = c;
        else if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (c == '>' && depth == 0) break;
      }
      if (i == rest.size()) return std::nullopt;
      at += i + 1;
    } else if (rest.size() > 1 && rest[0] == '<' && std::isalpha(static_cast<unsigned char>(rest[1]))) {
      return at;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The colour as CSS gives it: #rrggbb.
std::string CssColor(TColor colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A style sheet hiding the document's other glyphs.
std::string HideOthers(const SvgDocument& document, FT_UInt glyph) {
  if (document.lastGlyph - document.firstGlyph > kHiddenById)
    return "[id^=\"glyph\"]:not(#" + ElementId(glyph) + "){display:none}";
  std::string selectors;
  for (FT_UInt other = document.firstGlyph; other <= document.lastGlyph; ++other)
    if (other != glyph) selectors += (selectors.empty() ? "#" : ",#") + ElementId(other);
  return selectors.empty() ? std::string() : selectors + "{display:none}";
}

// Whether the document embeds another SVG document (a data: URL of one):
// the renderer would inflate a compressed one without any cap.
bool EmbedsDocument(std::string_view text) {
  constexpr std::string_view kType = "image/svg";
  const auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  return std::search(text.begin(), text.end(), kType.begin(), kType.end(), same) != text.end();
}

struct LoadedGlyph {
  SvgDocument document;
  SvgBox ink;  // document units, y down
};

std::optional<LoadedGlyph> Load(FT_Face face, FT_UInt glyph) {
  if (!HasSvgDocument(face, glyph)) return std::nullopt;
  std::optional<SvgDocument> document = LoadSvgDocument(face, glyph);
  if (!document || EmbedsDocument(document->text)) return std::nullopt;
  const std::optional<SvgBox> ink = SvgElementInk(document->text, ElementId(glyph), EmSquare(face));
  if (!ink) return std::nullopt;
  return LoadedGlyph{std::move(*document), *ink};
}

}  // namespace

bool HasSvgColorGlyph(FT_Face face, FT_UInt glyph) { return Load(face, glyph).has_value(); }

std::optional<FontBox> SvgColorBounds(FT_Face face, FT_UInt glyph) {
  const std::optional<LoadedGlyph> loaded = Load(face, glyph);
  if (!loaded) return std::nullopt;
  return ToFontUnits(loaded->ink);
}

void PaintSvgColorGlyph(FT_Face face, FT_UInt glyph, const Affine& toPixels, TColor foreground, ColorRaster& target) {
  const std::optional<SvgDocument> document = LoadSvgDocument(face, glyph);
  if (!document || EmbedsDocument(document->text)) ThrowColorGlyphFailure(face);
  const std::string textColour = ":root{color:" + CssColor(foreground) + "}";
  if (!PaintSvgElement(document->text, ElementId(glyph), EmSquare(face), kFlip.Then(toPixels), textColour, target))
    ThrowColorGlyphFailure(face);
}

std::optional<SvgGlyphPicture> SvgColorPicture(FT_Face face, FT_UInt glyph, TColor foreground) {
  const std::optional<LoadedGlyph> loaded = Load(face, glyph);
  if (!loaded) return std::nullopt;
  const std::string& text = loaded->document.text;
  const std::optional<std::size_t> root = RootStart(text);
  if (!root) return std::nullopt;
  const SvgBox& ink = loaded->ink;
  const std::string em = Number(UnitsPerEm(face));
  // The face's document goes whole inside a viewport of one em, as when it
  // is drawn on its own, its root not clipped to it (glyphs lie above the
  // baseline, at negative y); the outer viewport shows the ink box alone.
  std::string picture = text.substr(0, *root);
  picture += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(ink.width) + "\" height=\"" +
             Number(ink.height) + "\" viewBox=\"" + Number(ink.x) + " " + Number(ink.y) + " " + Number(ink.width) +
             " " + Number(ink.height) + "\"><style>:root{color:" + CssColor(foreground) + "}" +
             ":root>svg>svg{overflow:visible}" + HideOthers(loaded->document, glyph) + "</style><svg width=\"" + em +
             "\" height=\"" + em + "\" overflow=\"visible\">";
  picture.append(text, *root);
  picture += "</svg></svg>";
  // Only what draws as the face's document does is used.
  const std::optional<SvgBox> check = SvgElementInk(picture, ElementId(glyph), ink);
  const double near = 1e-3 * UnitsPerEm(face);
  if (!check || std::abs(check->x - ink.x) > near || std::abs(check->y - ink.y) > near ||
      std::abs(check->width - ink.width) > near || std::abs(check->height - ink.height) > near)
    return std::nullopt;
  return SvgGlyphPicture{std::move(picture), ToFontUnits(ink)};
}

}  // namespace tolvane
