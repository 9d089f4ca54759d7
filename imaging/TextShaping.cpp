/*
 * Shapes a UTF-8 text with one font through HarfBuzz, which is opened on the first call and then
 * shared by the process. ShapeText builds a chain of blob, face, font and buffer for each call,
 * copies the resulting glyphs out and releases the chain before it returns or reports a failed
 * allocation.
 */
#include "imaging/TextShaping.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include <hb.h>

#include "imaging/Failure.h"

namespace tolvane {
namespace {

// The HarfBuzz calls shaping makes, bound when first needed. Linking the
// library would bind it, and the libraries it pulls in, at every start of
// the command, whose runs mostly never shape.
struct HarfBuzz {
  // decltype takes each pointer's type from HarfBuzz's header, so calls are checked at compile
  // time, yet nothing here links to the function.
  decltype(&hb_blob_create) blobCreate = nullptr;
  decltype(&hb_blob_destroy) blobDestroy = nullptr;
  decltype(&hb_face_create) faceCreate = nullptr;
  decltype(&hb_face_destroy) faceDestroy = nullptr;
  decltype(&hb_font_create) fontCreate = nullptr;
  decltype(&hb_font_destroy) fontDestroy = nullptr;
  decltype(&hb_buffer_create) bufferCreate = nullptr;
  decltype(&hb_buffer_destroy) bufferDestroy = nullptr;
  decltype(&hb_buffer_add_utf8) bufferAddUtf8 = nullptr;
  decltype(&hb_buffer_guess_segment_properties) guessSegmentProperties = nullptr;
  decltype(&hb_buffer_allocation_successful) allocationSuccessful = nullptr;
  decltype(&hb_shape) shape = nullptr;
  decltype(&hb_buffer_get_glyph_infos) glyphInfos = nullptr;
  decltype(&hb_buffer_get_glyph_positions) glyphPositions = nullptr;
  // True only when every pointer above is bound; Shaper hands the table out in no other case.
  bool loaded = false;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  // Expects a library that did load: LoadHarfBuzz tests the handle before its first call.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

HarfBuzz LoadHarfBuzz() {
  HarfBuzz hb;
  // The library stays loaded for the process's life: faces shaped later use it.
  void* library = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
  hb.loaded = library && Bind(library, "hb_blob_create", hb.blobCreate) &&
              Bind(library, "hb_blob_destroy", hb.blobDestroy) && Bind(library, "hb_face_create", hb.faceCreate) &&
              Bind(library, "hb_face_destroy", hb.faceDestroy) && Bind(library, "hb_font_create", hb.fontCreate) &&
              Bind(library, "hb_font_destroy", hb.fontDestroy) &&
              Bind(library, "hb_buffer_create", hb.bufferCreate) &&
              Bind(library, "hb_buffer_destroy", hb.bufferDestroy) &&
              Bind(library, "hb_buffer_add_utf8", hb.bufferAddUtf8) &&
              Bind(library, "hb_buffer_guess_segment_properties", hb.guessSegmentProperties) &&
              Bind(library, "hb_buffer_allocation_successful", hb.allocationSuccessful) &&
              Bind(library, "hb_shape", hb.shape) && Bind(library, "hb_buffer_get_glyph_infos", hb.glyphInfos) &&
              Bind(library, "hb_buffer_get_glyph_positions", hb.glyphPositions);
  return hb;
}

const HarfBuzz& Shaper() {
  static std::once_flag once;
  static HarfBuzz hb;
  // A failed load is remembered and not repeated; each later call throws the same failure.
  std::call_once(once, [] { hb = LoadHarfBuzz(); });
  if (!hb.loaded) throw Failure(FailureKind::kShaperMissing, "libharfbuzz.so.0");
  return hb;
}

}  // namespace

std::vector<ShapedGlyph> ShapeText(const MappedFont& font, int faceIndex, std::string_view utf8) {
  const HarfBuzz& hb = Shaper();
  // HarfBuzz takes lengths as int, so a longer text would not survive the casts below. A missing
  // library throws before this test, even for a font without data.
  if (!font.base || utf8.size() > std::size_t(INT32_MAX)) return {};
  // The blob refers to the font's bytes without copying them, so they must stay mapped until it is
  // destroyed. With no destroy callback, the mapping remains the caller's to release.
  hb_blob_t* blob = hb.blobCreate(reinterpret_cast<const char*>(font.base), unsigned(font.size),
                                  HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb.faceCreate(blob, unsigned(faceIndex));
  // No scale is set, so HarfBuzz uses the face's units per em, and advances and offsets come out
  // in font units.
  hb_font_t* shapingFont = hb.fontCreate(face);
  hb_buffer_t* buffer = hb.bufferCreate();
  // Clusters are numbered by byte, not by character: in "éa" the second letter belongs to cluster
  // 2, as the first takes two bytes.
  hb.bufferAddUtf8(buffer, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
  // Sets direction, script and language from the buffer's content, so it must follow the adding of
  // text and come before shaping.
  hb.guessSegmentProperties(buffer);
  hb.shape(shapingFont, buffer, nullptr, 0);
  // HarfBuzz notes a failed allocation in the buffer and carries on, so the result can be
  // incomplete without any call reporting it.
  const bool whole = hb.allocationSuccessful(buffer);
  std::vector<ShapedGlyph> glyphs;
  unsigned count = 0;
  // Both arrays belong to the buffer and have the same length, so the glyphs are copied before it
  // is destroyed. After shaping, `codepoint` holds a glyph index, with 0 for a character the font
  // lacks.
  const hb_glyph_info_t* infos = hb.glyphInfos(buffer, &count);
  const hb_glyph_position_t* positions = hb.glyphPositions(buffer, nullptr);
  for (unsigned i = 0; whole && i < count; ++i)
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].y_advance,
                      positions[i].x_offset, positions[i].y_offset});
  hb.bufferDestroy(buffer);
  hb.fontDestroy(shapingFont);
  hb.faceDestroy(face);
  hb.blobDestroy(blob);
  // Thrown only now, so that the four objects are released first.
  if (!whole) throw Failure(FailureKind::kGlyphLoad, {}, ENOMEM);
  return glyphs;
}

}  // namespace tolvane
