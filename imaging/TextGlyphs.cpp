// FontLibrary's texts: a short text shaped into one glyph run.
#include <string>

#include "imaging/FontLibrary.h"
#include "imaging/TextClusters.h"
#include "imaging/TextShaping.h"
#include "imaging/TextSymbols.h"

namespace tolvane {
namespace {

// Consecutive clusters one face draws alike, shaped together so that the
// face's own rules (ligatures, kerning, marks) see them all.
struct Segment {
  ResolvedGlyph glyph;  // of the segment's first drawn character
  std::string utf8;
};

// Joiners, variation selectors and tags select or join; a face without
// them still draws the cluster.
bool Selects(char32_t code) {
  return code == 0x200C || code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0020 && code <= 0xE007F) ||
         (code >= 0xE0100 && code <= 0xE01EF);
}

}  // namespace

// A mark the base's face lacks (the keycap's enclosing square after a digit)
// is drawn with its base by a face that has both, where one does, so that
// the face's own rules put it on the base.
ResolvedGlyph FontLibrary::FaceForMarks(std::u32string_view cluster, const ResolvedGlyph& base, bool bold) {
  for (const char32_t code : cluster.substr(1)) {
    if (Selects(code) || !ExtendsCluster(code) || FT_Get_Char_Index(base.face, code) != 0) continue;
    const ResolvedGlyph& mark = resolve(code, bold);
    if (mark.source != GlyphSource::kMissing && mark.source != GlyphSource::kBlank && mark.face &&
        FT_Get_Char_Index(mark.face, cluster.front()) != 0)
      return mark;
    break;
  }
  return base;
}

ResolvedGlyph FontLibrary::resolveText(char32_t symbol, bool bold) {
  const ResolvedGlyph blank{nullptr, 0, 0, {}, GlyphSource::kBlank, {}};
  std::vector<Segment> segments;
  const std::u32string text = SymbolText(symbol);
  for (std::u32string_view cluster : TextClusters(text)) {
    ResolvedGlyph base = resolve(cluster.front(), bold);
    if (base.source == GlyphSource::kMissing) return base;
    // A blank character (a space) takes the face around it, for its advance.
    if (base.source == GlyphSource::kBlank) {
      base = segments.empty() ? resolve(U'A', bold) : segments.back().glyph;
      if (base.source == GlyphSource::kBlank || base.source == GlyphSource::kMissing) continue;
    }
    base = FaceForMarks(cluster, base, bold);
    if (segments.empty() || segments.back().glyph.face != base.face ||
        segments.back().glyph.emboldenShare != base.emboldenShare)
      segments.push_back(Segment{base, {}});
    segments.back().utf8 += Utf8Of(cluster);
  }
  if (segments.empty()) return blank;

  std::vector<RunPiece> pieces;
  bool fallback = false;
  for (const Segment& segment : segments) {
    const ResolvedGlyph& glyph = segment.glyph;
    fallback = fallback || glyph.source == GlyphSource::kFallback;
    const int faceIndex = int(glyph.face->face_index & 0xFFFF);
    for (const ShapedGlyph& shaped : ShapeText(source_.Map(std::string(glyph.file)), faceIndex, segment.utf8)) {
      // A mark or selector the face lacks would draw its missing-glyph box.
      if (shaped.glyph == 0) continue;
      pieces.push_back(RunPiece{glyph.face, shaped.glyph, glyph.emboldenShare, shaped.xAdvance, shaped.xOffset,
                                shaped.yOffset});
    }
  }
  if (pieces.empty()) return blank;
  runs_.push_back(std::make_unique<GlyphRun>(std::move(pieces)));
  const ResolvedGlyph& first = segments.front().glyph;
  return ResolvedGlyph{first.face, runs_.back()->Pieces().front().glyphIndex, 0, first.family,
                       fallback ? GlyphSource::kFallback : first.source, first.file, runs_.back().get()};
}

}  // namespace tolvane
