// The icon sets of every assigned palette character, built in process and
// read back by Qt's PNG, ICO and JSON readers: the web set of all 3689 (its
// 16 px favicon never in more pieces of ink than the smooth 16 px icon), the
// desktop set (larger, a 1024 px image among them) of all of them in the
// regular weight and of every tenth in bold. Each PNG
// and icon decodes at the side its name or the manifest states; the touch
// and maskable icons are opaque; the maskable icons' ink lies inside the
// circle of radius 0.4 side. The files themselves go through Pillow, icotool
// and rsvg-convert in the command's tests.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "export/IconKit.h"
#include "export/IconRequest.h"
#include "export/TransparencyKey.h"
#include "imaging/InkPieces.h"
#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "palette/SymbolRanges.h"
#include "tests/support/PaletteReport.h"

namespace tolvane {
namespace {

using testing::Hex;

constexpr std::size_t kDesktopEvery = 10;

std::vector<char16_t> AssignedCharacters() {
  std::vector<char16_t> characters;
  ForEachPaletteCharacter([&](char32_t c) {
    if (IsAssignedSymbol(c)) characters.push_back(char16_t(c));
  });
  return characters;
}

QByteArray Data(const Bytes& bytes) { return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())); }

// Every image in the file, as the reader sees it, sides in file order.
std::vector<QImage> ReadAll(const Bytes& bytes, const char* format) {
  QByteArray data = Data(bytes);
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  std::vector<QImage> images;
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (image.isNull()) break;
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

bool Opaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// Every pixel that is not the corner's colour within 0.4 side of the centre
// (its nearest point).
bool InkInsideSafeCircle(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  const double centre = image.width() / 2.0, radius = kMaskableSafeRadius * image.width();
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == background) continue;
      const double dx = std::max(std::abs(x + 0.5 - centre) - 0.5, 0.0);
      const double dy = std::max(std::abs(y + 0.5 - centre) - 0.5, 0.0);
      if (std::hypot(dx, dy) > radius) return false;
    }
  }
  return true;
}

int SideInName(const std::string& path) {
  const std::size_t dash = path.find_last_of('-');
  return std::stoi(path.substr(dash + 1));
}

// The faults of one character's web set, as "file: what".
std::vector<std::string> WebFaults(const std::vector<KitFile>& files) {
  std::vector<std::string> faults;
  std::map<std::string, const Bytes*> byName;
  for (const KitFile& file : files) byName[file.path.substr(file.path.find('/') + 1)] = &file.bytes;
  auto fault = [&](const std::string& name, const std::string& what) { faults.push_back(name + ": " + what); };

  const std::vector<QImage> favicons = ReadAll(*byName["favicon.ico"], "ico");
  std::vector<int> sides;
  for (const QImage& image : favicons) sides.push_back(image.width());
  if (sides != std::vector<int>{16, 32, 48}) fault("favicon.ico", "sides");

  const std::vector<QImage> touch = ReadAll(*byName["apple-touch-icon.png"], "png");
  if (touch.size() != 1 || touch[0].width() != 180 || !Opaque(touch[0])) fault("apple-touch-icon.png", "180 opaque");

  const QJsonDocument manifest = QJsonDocument::fromJson(Data(*byName["site.webmanifest"]));
  if (!manifest.isObject()) fault("site.webmanifest", "not JSON");
  for (const QJsonValue icon : manifest.object()["icons"].toArray()) {
    const std::string src = icon.toObject()["src"].toString().toStdString();
    const int side = std::stoi(icon.toObject()["sizes"].toString().toStdString());
    if (!byName.count(src)) {
      fault(src, "named but missing");
      continue;
    }
    const std::vector<QImage> image = ReadAll(*byName[src], "png");
    if (image.size() != 1 || image[0].width() != side || image[0].height() != side || SideInName(src) != side) {
      fault(src, "side");
      continue;
    }
    if (icon.toObject()["purpose"].toString() == "maskable" && (!Opaque(image[0]) || !InkInsideSafeCircle(image[0])))
      fault(src, "ink outside the safe circle or not opaque");
  }
  return faults;
}

// The set's 16 px favicon as Qt's ICO reader gives it, against the smooth
// 16 px icon: never in more pieces than the smooth one shows at
// kVisibleInkAlpha. Empty when it is whole.
std::string BrokenFavicon(FontLibrary& fonts, PreviewOptions look, const std::vector<KitFile>& files) {
  const QImage favicon = ReadAll(files[0].bytes, "ico").at(0);
  Bitmap32 shown(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) shown.row(y)[x * 4 + 3] = std::uint8_t(qAlpha(favicon.pixel(x, y)));
  look.transparent = true;
  look.render = RenderMode::kSmooth;
  std::vector<AlphaPlane> alpha;
  const int sides[] = {16};
  const std::vector<Bitmap24> images = ComposeIcons(fonts, look, sides, &alpha);
  const Bitmap32 smooth = WithAlphaOrKey(images[0], alpha.empty() ? AlphaPlane{} : alpha[0], kTransColor);
  const int pieces = CountInkPieces(shown), smoothPieces = CountInkPieces(smooth);
  if (pieces <= smoothPieces) return {};
  return "favicon.ico: 16 px in " + std::to_string(pieces) + " pieces, smooth in " + std::to_string(smoothPieces);
}

std::vector<std::string> DesktopFaults(const std::vector<KitFile>& files) {
  std::vector<std::string> faults;
  for (const KitFile& file : files) {
    const std::string& path = file.path;
    if (path.ends_with(".ico")) {
      std::vector<int> sides;
      for (const QImage& image : ReadAll(file.bytes, "ico")) sides.push_back(image.width());
      if (sides != std::vector<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) faults.push_back(path + ": sides");
    } else if (path.ends_with(".png")) {
      const std::size_t sideAt = path.find("hicolor/") + 8;
      const int side = std::stoi(path.substr(sideAt));
      const std::vector<QImage> image = ReadAll(file.bytes, "png");
      if (image.size() != 1 || image[0].width() != side || image[0].height() != side)
        faults.push_back(path + ": side");
    }
  }
  return faults;
}

// Checks `kit` for each of `characters`, on two threads, each drawing with a
// font library of its own over the installed fonts.
std::vector<std::string> CheckKits(IconKit kit, const std::vector<char16_t>& characters, const PreviewOptions& look) {
  const FontSource source;
  IconPlan plan;
  plan.look = look;
  plan.kit = kit;
  auto part = [&](std::size_t first) {
    FontLibrary fonts(source);
    std::vector<std::string> faults;
    for (std::size_t i = first; i < characters.size(); i += 2) {
      std::vector<KitFile> files;
      try {
        files = MakeIconKit(fonts, plan, characters[i]);
      } catch (const Failure& failure) {
        faults.push_back(Hex(characters[i]) + " not made: " + failure.what());
        continue;
      }
      for (const std::string& what : kit == IconKit::kWeb ? WebFaults(files) : DesktopFaults(files))
        faults.push_back(Hex(characters[i]) + " " + what);
      if (kit == IconKit::kWeb) {
        PreviewOptions smooth = look;
        smooth.character = characters[i];
        if (const std::string what = BrokenFavicon(fonts, smooth, files); !what.empty())
          faults.push_back(Hex(characters[i]) + " " + what);
      }
    }
    return faults;
  };
  std::future<std::vector<std::string>> other = std::async(std::launch::async, part, 1);
  std::vector<std::string> faults = part(0);
  for (std::string& fault : other.get()) faults.push_back(std::move(fault));
  return faults;
}

TEST(KitPalette, EveryWebSetReadsBackWhole) {
  const std::vector<char16_t> characters = AssignedCharacters();
  ASSERT_EQ(characters.size(), 3689u);
  PreviewOptions look;
  look.glyphColor = 0x3366CC;
  look.transparent = true;
  const std::vector<std::string> faults = CheckKits(IconKit::kWeb, characters, look);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults: " << testing::FirstOf(faults);
}

// Every side of the set, the 1024-pixel one too, drawn for every character
// in the regular weight: a character whose largest icon FreeType cannot draw
// in one piece stopped a whole-palette desktop run.
TEST(KitPalette, EveryDesktopSetReadsBackWhole) {
  const std::vector<char16_t> characters = AssignedCharacters();
  ASSERT_EQ(characters.size(), 3689u);
  const std::vector<std::string> faults = CheckKits(IconKit::kDesktop, characters, PreviewOptions{});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults: " << testing::FirstOf(faults);
}

TEST(KitPalette, EveryTenthDesktopSetReadsBackWhole) {
  std::vector<char16_t> characters;
  const std::vector<char16_t> all = AssignedCharacters();
  for (std::size_t i = 0; i < all.size(); i += kDesktopEvery) characters.push_back(all[i]);
  PreviewOptions look;
  look.bold = true;
  const std::vector<std::string> faults = CheckKits(IconKit::kDesktop, characters, look);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults: " << testing::FirstOf(faults);
}

}  // namespace
}  // namespace tolvane
