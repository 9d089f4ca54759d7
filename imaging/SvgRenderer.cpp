/*
 * Binds librsvg and cairo at run time and uses them to measure or paint one element of an SVG
 * document. Both public functions take the same path: they get the bound functions from Renderer,
 * a parsed document from Parsed and the element's reference from Layer, then call the library. The
 * function table is shared by the whole process, while parsed documents are kept per thread.
 * Painting draws on a transparent surface of its own and blends that into the raster only once the
 * drawing has succeeded, so a failure leaves the raster alone.
 */
#include "imaging/SvgRenderer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "imaging/Failure.h"

namespace tolvane {
namespace {

// The library's C interface, as much of it as is used here: the types are
// opaque or plain, so no development headers are needed to bind them.
struct RsvgHandle;
struct CairoContext;
struct CairoSurface;
// Crosses the C boundary by pointer, so the order and type of the fields must match the library's
// own struct. The same holds for GError and CairoMatrix below.
struct RsvgRectangle {
  double x, y, width, height;
};
struct GError {
  std::uint32_t domain;
  int code;
  char* message;
};
// The fields run column by column (xx, yx, then xy, yy), so an initialiser that lists a row first
// would swap the two shear terms.
struct CairoMatrix {
  double xx, yx, xy, yy, x0, y0;
};
constexpr int kCairoFormatArgb32 = 0;

// The names carry the ABI number, so they resolve where only the runtime libraries are installed.
// They also serve as the text of the failure Renderer throws.
constexpr const char* kRsvgLibrary = "librsvg-2.so.2";
constexpr const char* kCairoLibrary = "libcairo.so.2";

// The pointers can be called only while `missing` is null: a load that stops early leaves the
// later ones unset.
struct Rsvg {
  RsvgHandle* (*newFromData)(const std::uint8_t*, std::size_t, GError**) = nullptr;
  int (*hasSub)(RsvgHandle*, const char*) = nullptr;
  int (*geometryForLayer)(RsvgHandle*, const char*, const RsvgRectangle*, RsvgRectangle*, RsvgRectangle*,
                          GError**) = nullptr;
  int (*renderLayer)(RsvgHandle*, CairoContext*, const char*, const RsvgRectangle*, GError**) = nullptr;
  int (*setStylesheet)(RsvgHandle*, const std::uint8_t*, std::size_t, GError**) = nullptr;
  void (*objectUnref)(void*) = nullptr;
  void (*errorFree)(GError*) = nullptr;
  CairoSurface* (*surfaceCreate)(int, int, int) = nullptr;
  int (*surfaceStatus)(CairoSurface*) = nullptr;
  void (*surfaceFlush)(CairoSurface*) = nullptr;
  unsigned char* (*surfaceData)(CairoSurface*) = nullptr;
  int (*surfaceStride)(CairoSurface*) = nullptr;
  void (*surfaceDestroy)(CairoSurface*) = nullptr;
  CairoContext* (*create)(CairoSurface*) = nullptr;
  int (*status)(CairoContext*) = nullptr;
  void (*transform)(CairoContext*, const CairoMatrix*) = nullptr;
  void (*destroy)(CairoContext*) = nullptr;
  const char* missing = nullptr;  // the library that would not load
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  // With a null handle dlsym would search the process's global symbols instead of failing, so a
  // library that did not load has to be caught here.
  function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
  return function != nullptr;
}

Rsvg LoadRsvg() {
  Rsvg r;
  // Both stay loaded for the process's life.
  void* rsvg = dlopen(kRsvgLibrary, RTLD_NOW | RTLD_LOCAL);
  // GObject's and GLib's calls are found through the renderer's own links.
  const bool rsvgBound = Bind(rsvg, "rsvg_handle_new_from_data", r.newFromData) &&
                         Bind(rsvg, "rsvg_handle_has_sub", r.hasSub) &&
                         Bind(rsvg, "rsvg_handle_get_geometry_for_layer", r.geometryForLayer) &&
                         Bind(rsvg, "rsvg_handle_render_layer", r.renderLayer) &&
                         Bind(rsvg, "rsvg_handle_set_stylesheet", r.setStylesheet) &&
                         Bind(rsvg, "g_object_unref", r.objectUnref) && Bind(rsvg, "g_error_free", r.errorFree);
  // A library that loads but lacks one of the functions counts as missing too, as an old release
  // without the layer calls would. Cairo is then not tried.
  if (!rsvgBound) {
    r.missing = kRsvgLibrary;
    return r;
  }
  void* cairo = dlopen(kCairoLibrary, RTLD_NOW | RTLD_LOCAL);
  const bool cairoBound = Bind(cairo, "cairo_image_surface_create", r.surfaceCreate) &&
                          Bind(cairo, "cairo_surface_status", r.surfaceStatus) &&
                          Bind(cairo, "cairo_surface_flush", r.surfaceFlush) &&
                          Bind(cairo, "cairo_image_surface_get_data", r.surfaceData) &&
                          Bind(cairo, "cairo_image_surface_get_stride", r.surfaceStride) &&
                          Bind(cairo, "cairo_surface_destroy", r.surfaceDestroy) &&
                          Bind(cairo, "cairo_create", r.create) && Bind(cairo, "cairo_status", r.status) &&
                          Bind(cairo, "cairo_transform", r.transform) && Bind(cairo, "cairo_destroy", r.destroy);
  if (!cairoBound) r.missing = kCairoLibrary;
  return r;
}

const Rsvg& Renderer() {
  static std::once_flag once;
  static Rsvg r;
  // The outcome is kept either way, so a failed load is not tried again. The throw stays outside
  // the lambda: an exception leaving call_once would leave the flag unset and repeat the load on
  // each call.
  std::call_once(once, [] { r = LoadRsvg(); });
  if (r.missing) throw Failure(FailureKind::kSvgRendererMissing, r.missing);
  return r;
}

// A parsed document, released when it goes.
class Document {
 public:
  // A document that does not parse is no exception: the handle stays null and Layer then answers
  // none, so callers need no check of their own.
  explicit Document(std::string_view text) : r_(Renderer()) {
    GError* error = nullptr;
    handle_ = r_.newFromData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &error);
    if (error) r_.errorFree(error);
  }
  ~Document() {
    if (handle_) r_.objectUnref(handle_);
  }
  // A copy would release the same handle a second time.
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The element's layer reference ("#glyph12") where the document has it.
  std::optional<std::string> Layer(const std::string& id) const {
    // This check keeps a null handle away from the library, for callers ask for the layer before
    // they use handle().
    if (!handle_ || id.empty()) return std::nullopt;
    std::string layer = "#" + id;
    if (!r_.hasSub(handle_, layer.c_str())) return std::nullopt;
    return layer;
  }

  RsvgHandle* handle() const { return handle_; }

 private:
  const Rsvg& r_;
  RsvgHandle* handle_ = nullptr;
};

// The documents last parsed on this thread, the latest first. A glyph is
// measured and then drawn at several sizes from one document, and a font may
// keep hundreds of glyphs in one: each parse of it would take as long as the
// drawing. Handles stay on the thread that made them.
Document& Parsed(std::string_view text) {
  struct Kept {
    std::string text;
    std::unique_ptr<Document> document;
  };
  constexpr std::size_t kKept = 2;
  // The reference returned stays good while the entry is kept. With A in use, parsing B gives [B,
  // A], and parsing C after that destroys A. Moving entries inside the vector does no harm, as
  // each Document lives on the heap.
  thread_local std::vector<Kept> kept;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].text != text) continue;
    // Moves the hit to the front and shifts those before it back by one: a hit on B in [A, B]
    // gives [B, A], so that the entry dropped next is the one used longest ago.
    std::rotate(kept.begin(), kept.begin() + i, kept.begin() + i + 1);
    return *kept.front().document;
  }
  if (kept.size() == kKept) kept.pop_back();
  // A document that failed to parse is kept as well, so asking for it again does not repeat the
  // parse.
  auto document = std::make_unique<Document>(text);
  kept.insert(kept.begin(), Kept{std::string(text), std::move(document)});
  return *kept.front().document;
}

// Frees the error, so it is called once per library call and the caller's pointer must not be used
// afterwards. A call counts as failed when it returns 0 or when it sets an error.
bool Succeeded(const Rsvg& r, int ok, GError* error) {
  if (error) r.errorFree(error);
  return ok && !error;
}

// A cairo ARGB32 pixel (premultiplied, native-endian 0xAARRGGBB) over a
// raster pixel.
void Over(std::uint32_t source, float* target) {
  if (source == 0) return;
  const float alpha = float(source >> 24) / 255.0f;
  const float colour[3] = {float(source >> 16 & 0xFF) / 255.0f, float(source >> 8 & 0xFF) / 255.0f,
                           float(source & 0xFF) / 255.0f};
  // The source colour already includes its alpha and is not multiplied again. 0x80800000 has alpha
  // and red of about 0.502: over opaque white it gives red 1.0, green and blue about 0.498, and
  // alpha 1.0.
  for (int c = 0; c < 3; ++c) target[c] = colour[c] + (1 - alpha) * target[c];
  target[3] = alpha + (1 - alpha) * target[3];
}

}  // namespace

std::optional<SvgBox> SvgElementInk(std::string_view document, const std::string& id, const SvgBox& viewport) {
  const Rsvg& r = Renderer();
  const Document& parsed = Parsed(document);
  const std::optional<std::string> layer = parsed.Layer(id);
  if (!layer) return std::nullopt;
  const RsvgRectangle square{viewport.x, viewport.y, viewport.width, viewport.height};
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const int ok = r.geometryForLayer(parsed.handle(), layer->c_str(), &square, &ink, &logical, &error);
  if (!Succeeded(r, ok, error)) return std::nullopt;
  // The renderer leaves images out of the ink box, and strokes out of the
  // logical one: both together cover what is drawn.
  const auto empty = [](const RsvgRectangle& box) { return !(box.width > 0) || !(box.height > 0); };
  // A box with a NaN side counts as empty too, because the test is written as "not greater than
  // zero".
  if (empty(ink)) {
    ink = logical;
  } else if (!empty(logical)) {
    // The far edges are taken before x and y move. Ink (0, 0, 10, 10) and logical (5, -5, 10, 10)
    // give right 15 and bottom 10, hence the box (0, -5, 15, 15).
    const double right = std::max(ink.x + ink.width, logical.x + logical.width);
    const double bottom = std::max(ink.y + ink.height, logical.y + logical.height);
    ink.x = std::min(ink.x, logical.x), ink.y = std::min(ink.y, logical.y);
    ink.width = right - ink.x, ink.height = bottom - ink.y;
  }
  // Also catches the case where both boxes were empty, since the logical box was then copied into
  // `ink` unchecked.
  if (!std::isfinite(ink.x) || !std::isfinite(ink.y) || !std::isfinite(ink.width) || !std::isfinite(ink.height) ||
      !(ink.width > 0) || !(ink.height > 0))
    return std::nullopt;
  return SvgBox{ink.x, ink.y, ink.width, ink.height};
}

bool PaintSvgElement(std::string_view document, const std::string& id, const SvgBox& viewport, const Affine& toPixels,
                     std::string_view userStyle, ColorRaster& target) {
  const Rsvg& r = Renderer();
  const Document& parsed = Parsed(document);
  const std::optional<std::string> layer = parsed.Layer(id);
  if (!layer || target.width() <= 0 || target.height() <= 0) return false;
  // Set on each paint: the parsed document is shared with earlier ones.
  if (!userStyle.empty()) {
    GError* error = nullptr;
    const int ok = r.setStylesheet(parsed.handle(), reinterpret_cast<const std::uint8_t*>(userStyle.data()),
                                   userStyle.size(), &error);
    if (!Succeeded(r, ok, error)) return false;
  }
  // A new image surface is fully transparent, so it will hold the element alone. Cairo reports a
  // failed creation through the object's status and not by a null pointer, which is why the result
  // is not tested here.
  CairoSurface* surface = r.surfaceCreate(kCairoFormatArgb32, target.width(), target.height());
  CairoContext* cr = r.create(surface);
  // Cairo computes x' = xx*x + xy*y + x0 and y' = yx*x + yy*y + y0. With xx = yy = 2, dx = 5 and
  // the rest 0, the user point (3, 4) lands on pixel position (11, 8).
  const CairoMatrix matrix{toPixels.xx, toPixels.yx, toPixels.xy, toPixels.yy, toPixels.dx, toPixels.dy};
  r.transform(cr, &matrix);
  const RsvgRectangle square{viewport.x, viewport.y, viewport.width, viewport.height};
  GError* error = nullptr;
  bool drawn = r.status(cr) == 0 && Succeeded(r, r.renderLayer(parsed.handle(), cr, layer->c_str(), &square, &error), error);
  // Cairo's errors stick to the object, so one look after the drawing also finds a failure in an
  // earlier step.
  drawn = drawn && r.status(cr) == 0 && r.surfaceStatus(surface) == 0;
  if (drawn) {
    // Pending drawing must reach memory before the pixels are read directly.
    r.surfaceFlush(surface);
    const unsigned char* data = r.surfaceData(surface);
    const int stride = r.surfaceStride(surface);
    for (int y = 0; data && y < target.height(); ++y) {
      // Rows lie `stride` bytes apart, which may be more than four times the width.
      const unsigned char* row = data + std::size_t(y) * stride;
      for (int x = 0; x < target.width(); ++x) {
        std::uint32_t pixel;
        // Copying the bytes gives the native-endian value Over expects, without reading the byte
        // buffer through a pointer of another type.
        std::memcpy(&pixel, row + std::size_t(x) * 4, 4);
        Over(pixel, target.pixel(x, y));
      }
    }
    drawn = data != nullptr;
  }
  // There is no return between the creation of the two objects and this point, so failed drawings
  // release them as well.
  r.destroy(cr);
  r.surfaceDestroy(surface);
  return drawn;
}

}  // namespace tolvane
