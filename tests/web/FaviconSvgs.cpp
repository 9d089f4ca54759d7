// Writes the favicon.svg of a transparent web set of every assigned palette
// character, as the set writes it, into one folder (XXXX.svg): the whole
// palette's dark-scheme rule for one Chromium session, without drawing the
// sets' PNGs.
#include <cstdio>
#include <fstream>
#include <string>

#include "export/FileNames.h"
#include "export/IconKit.h"
#include "export/SvgWriter.h"
#include "palette/SymbolRanges.h"
#include "tests/support/TestFonts.h"

int main(int argc, char** argv) {
  using namespace tolvane;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  PreviewOptions look;
  look.transparent = true;
  const KitTraits traits;
  int written = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c)) return;
    look.character = c;
    const Bytes svg = EncodeSvgIcon(InstalledFonts(), look, DarkGlyphColor(traits, look.glyphColor));
    std::ofstream(folder + "/" + FileStem(c) + ".svg", std::ios::binary)
        .write(reinterpret_cast<const char*>(svg.data()), std::streamsize(svg.size()));
    ++written;
  });
  std::printf("%d\n", written);
  return 0;
}
