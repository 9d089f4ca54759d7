// FontLibrary's colour pictures: which face draws a symbol in colour.
#include <algorithm>
#include <span>
#include <tuple>

#include "imaging/BitmapColorGlyph.h"
#include "imaging/FontLibrary.h"
#include "imaging/SvgColorGlyph.h"
#include "imaging/TextShaping.h"
#include "imaging/TextSymbols.h"
#include "imaging/VectorColorGlyph.h"

namespace tolvane {
namespace {

// The colour form `face` gives `glyph`, if any: the vector forms first, as
// they draw at every size; of those, COLR before SVG documents, which take a
// parse of the document and a library of their own to draw.
std::optional<ColorFormat> ColorFormatOf(FT_Face face, FT_UInt glyph) {
  switch (VectorColorOf(face, glyph)) {
    case VectorColorKind::kLayers: return ColorFormat::kLayers;
    case VectorColorKind::kPaint: return ColorFormat::kPaint;
    case VectorColorKind::kNone: break;
  }
  if (HasSvgColorGlyph(face, glyph)) return ColorFormat::kSvg;
  if (HasColorBitmap(face, glyph)) return ColorFormat::kBitmap;
  return std::nullopt;
}

// Joiners, variation selectors and tags only select: a face that shapes them
// to nothing still draws the sequence.
bool Selects(char32_t code) {
  return code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0020 && code <= 0xE007F);
}

}  // namespace

const FontFile* FontLibrary::chosenColorFont() {
  const std::optional<ChosenFace>& chosen = source_.Chosen();
  if (!chosen) return nullptr;
  if (!chosenColor_) {
    FcPatternReference(chosen->pattern);
    chosenColor_ = std::make_unique<FontFile>(ToFontFile(chosen->pattern));
    chosenColor_->file = chosen->file;
    chosenColor_->index = chosen->index;
  }
  return chosenColor_.get();
}

std::vector<FontFile>& FontLibrary::colorFonts() {
  if (colorFontsListed_) return colorFonts_;
  colorFontsListed_ = true;
  FcPattern* request = FcPatternCreate();
  FcPatternAddBool(request, FC_COLOR, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, FC_FAMILY, nullptr);
  FcFontSet* listed = FcFontList(source_.Config(), request, objects);
  for (int i = 0; listed && i < listed->nfont; ++i) {
    FcPatternReference(listed->fonts[i]);
    FontFile font = ToFontFile(listed->fonts[i]);
    if (!font.file.empty()) colorFonts_.push_back(std::move(font));
  }
  // fontconfig lists in no set order: by file, so that every run picks the same.
  std::sort(colorFonts_.begin(), colorFonts_.end(),
            [](const FontFile& a, const FontFile& b) { return std::tie(a.file, a.index) < std::tie(b.file, b.index); });
  if (listed) FcFontSetDestroy(listed);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(request);
  return colorFonts_;
}

FT_Face FontLibrary::openColorFace(const FontFile& font) {
  auto key = std::make_pair(font.file, font.index);
  if (auto it = colorFaces_.find(key); it != colorFaces_.end()) return it->second;
  FT_Face face = newFace(font);
  if (face && !FT_HAS_COLOR(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  colorFaces_.emplace(key, face);
  return face;
}

// The symbol in colour in `font`: every glyph its shaping gives has a colour
// form of one format, or draws nothing (a selector shaped to an empty glyph).
std::optional<ColorGlyph> FontLibrary::colorGlyphIn(const FontFile& font, char32_t symbol) {
  const std::u32string text = SymbolText(symbol);
  for (char32_t code : text)
    if (!Selects(code) && !FcCharSetHasChar(font.charset, code)) return std::nullopt;
  FT_Face face = openColorFace(font);
  if (!face) return std::nullopt;
  std::vector<ShapedGlyph> shaped;
  if (text.size() == 1)
    shaped.push_back(ShapedGlyph{FT_Get_Char_Index(face, text[0]), 0, 0, 0, 0, 0});
  else
    shaped = ShapeText(source_.Map(font.file), font.index, Utf8Of(text));
  ColorGlyph glyph{face, ColorFormat::kBitmap, {}, 0, {}, font.file};
  std::optional<ColorFormat> format;
  for (const ShapedGlyph& piece : shaped) {
    const std::optional<ColorFormat> form = piece.glyph == 0 ? std::nullopt : ColorFormatOf(face, piece.glyph);
    if (!form) {
      // A selector or joiner left over after the face's rules takes no room
      // and is drawn as nothing; any other glyph without colour is not this
      // face's picture.
      if (piece.xAdvance == 0) continue;
      return std::nullopt;
    }
    if (format && *form != *format) return std::nullopt;
    format = form;
    glyph.pieces.push_back(ColorPiece{piece.glyph, glyph.advance + piece.xOffset, double(piece.yOffset)});
    glyph.advance += piece.xAdvance;
  }
  if (!format) return std::nullopt;
  glyph.format = *format;
  if (text.size() == 1) glyph.advance = double(ColorGlyphAdvance(face, glyph.pieces.front().glyphIndex));
  return glyph;
}

const ColorGlyph* FontLibrary::resolveColor(char32_t symbol) {
  if (auto it = colors_.find(symbol); it != colors_.end()) return it->second ? &*it->second : nullptr;
  std::optional<ColorGlyph> found;
  if (const FontFile* chosen = chosenColorFont()) found = colorGlyphIn(*chosen, symbol);
  // Among the installed fonts, outlines before bitmaps: they draw every
  // size at its own scale, where a bitmap is enlarged above its strike.
  for (const FontFile& font : found ? std::span<const FontFile>() : std::span<const FontFile>(colorFonts())) {
    if (found && found->format != ColorFormat::kBitmap) break;
    std::optional<ColorGlyph> glyph = colorGlyphIn(font, symbol);
    if (glyph && (!found || glyph->format != ColorFormat::kBitmap)) found = std::move(glyph);
  }
  auto& kept = colors_.emplace(symbol, std::move(found)).first->second;
  if (kept && kept->family.empty()) kept->family = kept->face->family_name ? kept->face->family_name : "";
  return kept ? &*kept : nullptr;
}

}  // namespace tolvane
