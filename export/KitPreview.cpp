/*
 * Builds the HTML pages that show a finished set's icons in browser tabs, on desktop panels and
 * under launcher masks. Each of the three page functions starts with PageStart, appends rows of
 * figures and closes the body itself. The pages hold no pictures of the set's image files, only
 * links relative to the page, so they must lie at the top of the set's folder. The Android page is
 * the exception for its adaptive icons, which it draws inline from path data.
 */
#include "export/KitPreview.h"

#include "export/WebTexts.h"
#include "imaging/Contrast.h"

namespace tolvane {
namespace {

// The masks, as clip paths over the unit square: a superellipse (n = 4)
// for the squircle, a square rounded by a fifth of its side, and Android's
// teardrop (three rounded corners, the lower right square).
const char* const kMaskDefinitions =
    "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>\n"
    "<clipPath id=\"squircle\" clipPathUnits=\"objectBoundingBox\"><path d=\"M.5 0C.9 0 1 .1 1 .5S.9 1 .5 1 0 .9 0 .5 "
    ".1 0 .5 0Z\"/></clipPath>\n"
    "<clipPath id=\"teardrop\" clipPathUnits=\"objectBoundingBox\"><path d=\"M.5 0H1V.5A.5 .5 0 1 1 .5 0Z\"/></clipPath>\n"
    "</defs></svg>\n";

// Leaves the body open for the caller to fill and close. The mask definitions come first in it
// because the squircle and teardrop classes refer to clip paths by id within the same page;
// without them those two masks would have no shape to clip to.
std::string PageStart(const std::string& title) {
  return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + HtmlEscaped(title) + "</title>\n"
         "<style>\n"
         "body{font:14px sans-serif;margin:24px;background:#f4f4f4;color:#202124}\n"
         "h2{font-size:15px;margin:24px 0 8px}\n"
         ".row{display:flex;gap:16px;flex-wrap:wrap;align-items:flex-end}\n"
         ".tab{display:flex;align-items:center;gap:8px;padding:8px 12px;border-radius:8px 8px 0 0;width:180px}\n"
         ".light{background:" + CssColor(kLightTab) + ";color:#202124;color-scheme:light}\n"
         ".dark{background:" + CssColor(kDarkTab) + ";color:#e8eaed;color-scheme:dark}\n"
         "figure{margin:0;text-align:center}\n"
         "figcaption{font-size:12px;margin-top:4px}\n"
         ".pixel{image-rendering:pixelated}\n"
         ".circle{border-radius:50%}\n"
         ".rounded{border-radius:20%}\n"
         ".squircle{clip-path:url(#squircle)}\n"
         ".teardrop{clip-path:url(#teardrop)}\n"
         "</style>\n</head>\n<body>\n" + kMaskDefinitions;
}

// The image is markup and goes in unchanged, while the caption is plain text and is escaped here;
// a caller that escaped it beforehand would show the entities.
std::string Figure(const std::string& image, const std::string& caption) {
  return "<figure>" + image + "<figcaption>" + HtmlEscaped(caption) + "</figcaption></figure>\n";
}

// The side is the size on the page in CSS pixels, which may differ from the file's own. The
// classes are written unescaped, so they must be plain class names from PageStart's style sheet.
std::string Image(const std::string& src, int side, const std::string& classes = {}) {
  const std::string extent = std::to_string(side);
  return "<img src=\"" + HtmlEscaped(src) + "\" width=\"" + extent + "\" height=\"" + extent + "\" alt=\"\"" +
         (classes.empty() ? "" : " class=\"" + classes + "\"") + ">";
}

}  // namespace

// The name is used only for the title and heading; the file names are fixed and must match those
// the web set writes.
std::string WebPreviewPage(const std::string& name) {
  std::string page = PageStart(name);
  page += "<h1>" + HtmlEscaped(name) + "</h1>\n";
  page += "<h2>Tabs: favicon.svg, then favicon.ico, at 16 and 32 pixels</h2>\n";
  for (const char* scheme : {"light", "dark"}) {
    page += "<div class=\"row\">\n";
    // Each scheme's row holds four tabs: both files at 16 pixels, then both at 32, so that the
    // vector and the bitmap icon of one size stand side by side.
    for (int side : {16, 32})
      for (const char* file : {"favicon.svg", "favicon.ico"})
        page += "<div class=\"tab " + std::string(scheme) + "\">" + Image(file, side, "pixel") + "<span>" +
                std::string(file) + " " + std::to_string(side) + "</span></div>\n";
    page += "</div>\n";
  }
  page += "<h2>Touch icon (180) and icons (192)</h2>\n<div class=\"row\">\n";
  // Shown at half its 180 pixels, and the 192-pixel icons below at 96, which leaves detail for
  // screens with two device pixels to a CSS pixel.
  page += Figure(Image("apple-touch-icon.png", 90, "rounded"), "apple-touch-icon.png");
  page += Figure(Image("icon-192.png", 96), "icon-192.png");
  page += Figure(Image("icon-monochrome-512.png", 96), "icon-monochrome-512.png");
  page += "</div>\n<h2>Maskable icon under the launchers' masks</h2>\n<div class=\"row\">\n";
  for (const char* mask : {"circle", "squircle", "rounded", "teardrop"})
    page += Figure(Image("icon-maskable-192.png", 96, mask), mask);
  // The middle 80 % is the diameter of the circle of radius kMaskableSafeRadius: 0.4 of the side
  // each way, about 77 of the 96 pixels shown here.
  page += Figure(Image("icon-maskable-192.png", 96), "whole (the safe zone is the middle 80 %)");
  page += "</div>\n</body>\n</html>\n";
  return page;
}

// The sides must be those for which the set has hicolor PNG files, since each one becomes a link;
// the two SVG files are linked regardless of the sides.
std::string DesktopPreviewPage(const std::string& id, std::span<const int> sides) {
  std::string page = PageStart(id);
  page += "<h1>" + HtmlEscaped(id) + "</h1>\n";
  for (const char* scheme : {"light", "dark"}) {
    // The inline width overrides the 180 pixels of the tab class, which would be too narrow for a
    // whole row of icons.
    page += "<h2>hicolor, " + std::string(scheme) + " panel</h2>\n<div class=\"row tab " + scheme + "\" style=\"width:auto\">\n";
    for (int side : sides) {
      // Side 48, for example, gives hicolor/48x48/apps/, to which the id and .png are added.
      const std::string folder = "hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps/";
      page += Figure(Image(folder + id + ".png", side, "pixel"), std::to_string(side));
    }
    page += Figure(Image("hicolor/scalable/apps/" + id + ".svg", 64), "scalable");
    page += Figure(Image("hicolor/symbolic/apps/" + id + "-symbolic.svg", 16), "symbolic");
    page += "</div>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

// The path data goes into the markup unescaped and must be in the units of the 108 by 108 canvas
// drawn below. The colours apply to the first row only; the themed row has its own pair.
std::string AndroidPreviewPage(const std::string& title, const std::string& pathData, bool evenOdd, TColor glyph,
                               TColor background) {
  std::string page = PageStart(title);
  page += "<h1>" + HtmlEscaped(title) + "</h1>\n";
  // The themed icon: the monochrome layer in a tint over a pale one.
  const std::pair<TColor, TColor> schemes[] = {{glyph, background}, {MakeColor(0x1F, 0x3A, 0x5F), MakeColor(0xD6, 0xE3, 0xFF)}};
  const char* const captions[] = {"Adaptive icon under the launchers' masks", "Themed (monochrome) icon"};
  for (int i = 0; i < 2; ++i) {
    page += "<h2>" + std::string(captions[i]) + "</h2>\n<div class=\"row\">\n";
    for (const char* mask : {"circle", "squircle", "rounded", "teardrop"}) {
      // The view box shows the middle 72 units of the 108-unit canvas, leaving out (108 - 72) / 2
      // = 18 on each side, as a launcher does with an adaptive icon's layers. At 96 pixels a unit
      // is 4/3 of a pixel. The mask clips this visible square, not the full canvas. Without the
      // fill-rule attribute SVG fills by the nonzero rule.
      const std::string icon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"18 18 72 72\" width=\"96\" height=\"96\" class=\"" +
                               std::string(mask) + "\"><rect x=\"0\" y=\"0\" width=\"108\" height=\"108\" fill=\"" +
                               CssColor(schemes[i].second) + "\"/><path fill=\"" + CssColor(schemes[i].first) + "\"" +
                               (evenOdd ? " fill-rule=\"evenodd\"" : "") + " d=\"" + pathData + "\"/></svg>";
      page += Figure(icon, mask);
    }
    page += "</div>\n";
  }
  page += "<h2>Legacy icons</h2>\n<div class=\"row\">\n";
  // Every density is shown at 48 CSS pixels, so the files differ here in detail and not in size.
  for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
    for (const char* name : {"ic_launcher", "ic_launcher_round"})
      page += Figure(Image("res/mipmap-" + std::string(density) + "/" + name + ".png", 48), std::string(density) + " " + name);
  page += "</div>\n</body>\n</html>\n";
  return page;
}

}  // namespace tolvane
