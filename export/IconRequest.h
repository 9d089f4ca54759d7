#pragma once
#include <optional>
#include <variant>
#include <vector>

#include "export/FileFormat.h"
#include "export/IconKit.h"
#include "imaging/FontSource.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

// Everything that decides the bytes of a symbol's files, as a front end was
// given it: each choice that the user left open is empty. Both front ends
// only fill one in; PlanIcons alone decides what the choices mean together.
struct IconRequest {
  TColor glyphColor = 0x000000;
  TColor background = 0xFFFFFF;
  bool transparent = false;
  BackgroundShape shape = BackgroundShape::kSquare;
  bool bold = false;
  bool center = true;
  int marginPercent = 0;
  std::optional<RenderMode> render;       // empty: the sample mode for files, each side's own for sets
  std::optional<ColorChoice> color;       // empty: auto beyond the palette's symbols, off for them
  std::optional<FileFormat> format;       // empty: PNG
  std::optional<std::vector<int>> sizes;  // empty: 48, 32, 16
  bool multiIco = false;                  // one icon file holding every size
  bool embedBitmap = false;               // a bitmap colour picture embedded in an SVG file, not refused
  std::optional<IconKit> kit;             // a set instead of files of one format
  KitTraits kitTraits;                    // what a set says of its app
  std::optional<FontChoice> font;         // drawn first, the standard fonts after it
  // A shape kept from an earlier run applies where the output can carry it
  // and is dropped elsewhere; a shape asked for now is refused where it cannot.
  bool shapeIsKept = false;
};

// Why a request cannot be carried out, for the front end to put in its words.
enum class RequestProblem {
  kShapeTransparent,  // a background shape with a transparent background
  kShapeBitmap,       // a background shape in .bmp files, which keep no transparency
  kKitWithFormat,     // a set has its own formats, sizes and files
  kKitWithSizes,
  kKitWithMultiIco,
  kMultiIcoFormat,    // one icon file holding every size, in another format
  kFaceWithoutFile,   // a face number names a face of a file, not of a family
};

// A request made whole: every choice decided.
struct IconPlan {
  // The character is set per character. Transparency and shape as the
  // output keeps them, the render mode as plain files are drawn.
  PreviewOptions look;
  std::optional<RenderMode> render;  // as asked, for the sets, whose sides each have a default
  std::optional<ColorChoice> color;  // as asked; the default depends on the symbol (DefaultColorChoice)
  FileFormat format = FileFormat::kPng;
  std::vector<int> sizes;
  bool multiIco = false;
  bool embedBitmap = false;
  std::optional<IconKit> kit;
  KitTraits kitTraits;
  std::optional<FontChoice> font;  // the front end makes its FontSource from it
};

inline constexpr FileFormat kDefaultFormat = FileFormat::kPng;
inline constexpr std::array<int, 3> kDefaultSizes = kPreviewSizes;

// The plan's look for `character`. A palette symbol is drawn in the glyph
// colour unless colour is asked for; any other symbol in colour where it
// shows as emoji.
PreviewOptions LookFor(const IconPlan& plan, char32_t character);

// Checks the request's choices against each other and fills in the defaults.
std::variant<IconPlan, RequestProblem> PlanIcons(const IconRequest& request);

}  // namespace tolvane
