// Colour glyphs drawn from outlines, against pictures drawn another way: the
// test fonts and their expected pictures come from colour_fonts.py (hand-
// written SVG drawn by librsvg; sweeps computed with numpy), and the SVG
// this code writes is drawn by librsvg too and held against its raster.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/Failure.h"
#include "imaging/VectorColorGlyph.h"

namespace tolvane {
namespace {

// Paints glyphs of two test fonts with PaintVectorColorGlyph and judges the pixels, then has
// rsvg-convert draw what VectorColorSvg gives for the same glyph. Face opens a font and finds
// glyphs by name, ToImage turns a raster into a picture, and the two difference functions reduce a
// pair of pictures to one number. The picture cases come from the PNG files in the references
// folder, so a file there adds a test, while the fault cases are a fixed table of glyphs with
// their expected outcomes. Bounds and painting over a filled raster have tests of their own. The
// drawing tests share one size, mapping and foreground colour.
constexpr int kSide = 256;
const TColor kForeground = MakeColor(20, 20, 120);
// Font units 0..1000, y up, onto 256 pixels, y down.
const Affine kToPixels{kSide / 1000.0, 0, 0, -kSide / 1000.0, 0, double(kSide)};

QString FontFolder() { return QString::fromUtf8(COLOUR_FONT_FOLDER); }

// Owns a FreeType library and the one face opened from it. get() is null when the font could not
// be opened, so a test asserts it before asking for a glyph.
class Face {
 public:
  explicit Face(const char* file) {
    FT_Init_FreeType(&library_);
    const std::string path = (FontFolder() + "/" + file).toStdString();
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~Face() {
    // The face goes before its library: FT_Done_FreeType also frees the faces still open in it,
    // and a later FT_Done_Face would touch freed memory.
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face get() const { return face_; }
  // Gives 0, the index of the missing-glyph shape, for a name the font lacks. Tests that draw by a
  // name from a list assert against 0, or they would test the wrong glyph.
  FT_UInt Glyph(const std::string& name) const {
    return FT_Get_Name_Index(face_, const_cast<FT_String*>(name.c_str()));
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Copies the floats to bytes without dividing by alpha, since the raster and the image format are
// both premultiplied. The clamp matters because a byte wraps: 1.01 would round to 258 and be
// stored as 2.
QImage ToImage(const ColorRaster& raster) {
  QImage image(raster.width(), raster.height(), QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < raster.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < raster.width(); ++x)
      for (int c = 0; c < 4; ++c) line[x * 4 + c] = uchar(std::lround(std::clamp(raster.pixel(x, y)[c], 0.0f, 1.0f) * 255));
  }
  return image;
}

// The mean absolute difference of two pictures, premultiplied, over every
// channel of every pixel, as a fraction of full scale.
double MeanDifference(const QImage& a, const QImage& b) {
  // Both pictures are brought to the same four bytes a pixel, because a PNG may load in another
  // format and the loop below compares raw bytes.
  const QImage p = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const QImage q = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  // Pictures of different sizes count as wholly different, which is over every limit used here.
  if (p.size() != q.size()) return 1.0;
  double sum = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width() * 4; ++x) sum += std::abs(int(p.constScanLine(y)[x]) - int(q.constScanLine(y)[x]));
  // If one channel of the four is off by 51 in every pixel, this gives 51 / 255 / 4 = 0.05.
  return sum / (255.0 * p.width() * p.height() * 4);
}

// The same over the pixels where either picture has ink: the background
// around a glyph cannot water it down.
double InkMeanDifference(const QImage& a, const QImage& b) {
  const QImage p = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const QImage q = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (p.size() != q.size()) return 1.0;
  double sum = 0;
  long pixels = 0;
  for (int y = 0; y < p.height(); ++y) {
    const uchar* s = p.constScanLine(y);
    const uchar* t = q.constScanLine(y);
    for (int x = 0; x < p.width(); ++x) {
      // A premultiplied pixel with no alpha has no colour either, so skipping it changes only the
      // divisor. For a glyph covering a quarter of the picture the result is four times that of
      // MeanDifference.
      if (s[x * 4 + 3] == 0 && t[x * 4 + 3] == 0) continue;
      ++pixels;
      for (int c = 0; c < 4; ++c) sum += std::abs(int(s[x * 4 + c]) - int(t[x * 4 + c]));
    }
  }
  // Two pictures without ink are equal, and this also avoids dividing zero by zero.
  return pixels == 0 ? 0.0 : sum / (255.0 * pixels * 4);
}

// Draws an SVG document with rsvg-convert at kSide pixels by way of files in a temporary folder.
// Any failure gives a null image, and `error` is filled only when the program itself ended badly,
// with what it wrote to standard error.
QImage Rsvg(const std::string& svg, std::string* error = nullptr) {
  QTemporaryDir folder;
  const QString input = folder.filePath("glyph.svg"), output = folder.filePath("glyph.png");
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(svg.data(), qint64(svg.size()));
  // Closing flushes the buffered text, which must be on disk before the other process reads it.
  file.close();
  QProcess rsvg;
  rsvg.start("rsvg-convert", {"-w", QString::number(kSide), "-h", QString::number(kSide), "-o", output, input});
  rsvg.waitForFinished(300000);
  if (rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) {
    if (error) *error = rsvg.readAllStandardError().toStdString();
    return {};
  }
  // The constructor reads the whole PNG here, so the image outlives the folder, which is deleted
  // on return.
  return QImage(output);
}

// Wraps a fragment whose coordinates are already pixels. The 256 is written out, so it has to
// change together with kSide.
std::string SvgDocument(const std::string& fragment) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">" + fragment +
         "</svg>";
}

// Where the pictures are kept for a person to look at.
void Keep(const QImage& image, const std::string& name) {
  QDir().mkpath(QString::fromUtf8(COLOUR_PICTURE_FOLDER));
  image.save(QString::fromUtf8(COLOUR_PICTURE_FOLDER) + "/" + QString::fromStdString(name) + ".png");
}

// Lists the reference pictures by name without ".png": linear.png gives "linear", whose glyph is
// then "c_linear". It runs while gtest registers the tests, so the folder must be filled before
// the program starts.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  const QStringList files = QDir(FontFolder() + "/references").entryList({"*.png"}, QDir::Files, QDir::Name);
  for (const QString& file : files) names.push_back(file.chopped(4).toStdString());
  return names;
}

class ColourGlyphPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(ColourGlyphPicture, MatchesItsReferenceAndItsSvg) {
  Face face("colour-test.ttf");
  ASSERT_TRUE(face.get());
  const std::string name = GetParam();
  const FT_UInt glyph = face.Glyph("c_" + name);
  ASSERT_NE(glyph, 0u);
  // "layers" is the one case expected to be of the layered kind; another such case would have to
  // be named here too.
  EXPECT_EQ(VectorColorOf(face.get(), glyph), name == "layers" ? VectorColorKind::kLayers : VectorColorKind::kPaint);

  ColorRaster raster(kSide, kSide);
  PaintVectorColorGlyph(face.get(), glyph, kToPixels, kForeground, raster);
  const QImage mine = ToImage(raster);
  const QImage reference(FontFolder() + "/references/" + QString::fromStdString(name) + ".png");
  ASSERT_FALSE(reference.isNull());
  Keep(mine, name);
  // The ink difference is never below the plain one, so its limit of 0.01 is the tighter of the
  // two.
  EXPECT_LT(MeanDifference(mine, reference), 0.02);
  EXPECT_LT(InkMeanDifference(mine, reference), 0.01);

  std::string error;
  const std::string svg = VectorColorSvg(face.get(), glyph, kToPixels, kForeground, "cg");
  // The glyph must be drawn without text elements or web addresses. The fragment is checked before
  // SvgDocument adds the namespace, which itself contains "http".
  EXPECT_EQ(svg.find("<text"), std::string::npos);
  EXPECT_EQ(svg.find("http"), std::string::npos);
  const QImage drawn = Rsvg(SvgDocument(svg), &error);
  ASSERT_FALSE(drawn.isNull()) << error << svg;
  Keep(drawn, name + "-svg");
  EXPECT_LT(MeanDifference(drawn, mine), 0.02);
  EXPECT_LT(InkMeanDifference(drawn, mine), 0.015);  // the sweep's wedges, a degree wide, differ most
}

// The case name becomes part of the test name, so reference files may use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryPaint, ColourGlyphPicture, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The cases the generated font must hold: one per kind of paint.
TEST(ColourGlyphFont, HoldsEveryKindOfPaint) {
  // The picture tests follow whatever the folder holds, so a lost reference would silently drop
  // its test; this list makes that a failure.
  const std::vector<std::string> names = CaseNames();
  for (const char* wanted : {"layers", "solid", "foreground", "linear", "linear_repeat", "linear_skewed_reflect",
                             "radial", "radial_repeat", "sweep", "sweep_partial", "transform", "translate", "scale",
                             "rotate_centre", "skew_centre", "colr_glyph", "clip_box", "pd_src_in", "pd_xor",
                             "blend_multiply", "blend_hsl_luminosity", "var_solid", "var_linear_rotate"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

TEST(ColourGlyphBounds, ClipBoxElseTheOutlines) {
  Face face("colour-test.ttf");
  ASSERT_TRUE(face.get());
  struct Case {
    const char* glyph;
    FontBox box;
  };
  const Case cases[] = {
      {"c_clip_box", {200, 300, 600, 750}},  // its clip box, not its square
      {"c_layers", {150, 150, 880, 900}},    // the square, disc and triangle together
      {"c_translate", {30, 210, 730, 960}},  // the triangle moved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    const std::optional<FontBox> box = VectorColorBounds(face.get(), face.Glyph(c.glyph));
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->xMin, c.box.xMin, 0.5);
    EXPECT_NEAR(box->yMin, c.box.yMin, 0.5);
    EXPECT_NEAR(box->xMax, c.box.xMax, 0.5);
    EXPECT_NEAR(box->yMax, c.box.yMax, 0.5);
  }
  // A plain outline glyph has no colour form, which shows as no box and not as an empty one.
  EXPECT_FALSE(VectorColorBounds(face.get(), face.Glyph("square")).has_value());
  EXPECT_EQ(VectorColorOf(face.get(), face.Glyph("square")), VectorColorKind::kNone);
}

// Painting goes over what the raster holds, clipped to it, and leaves the
// face's size and transform as they were.
TEST(ColourGlyphPainting, OverTheTargetClippedAndFaceUntouched) {
  Face face("colour-test.ttf");
  ASSERT_TRUE(face.get());
  FT_Set_Pixel_Sizes(face.get(), 0, 48);
  // Matrix entries are 16.16 fixed point, so 0x4000 is a slant of a quarter; the shift is in 64ths
  // of a pixel, so 64 is one pixel.
  FT_Matrix skew{0x10000, 0x4000, 0, 0x10000};
  FT_Vector shift{64, 0};
  FT_Set_Transform(face.get(), &skew, &shift);

  ColorRaster raster(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) std::fill(raster.pixel(x, y), raster.pixel(x, y) + 4, 1.0f);
  Affine leftHalfOff = kToPixels;
  leftHalfOff.dx = -128;  // the square's left half lies off the raster
  PaintVectorColorGlyph(face.get(), face.Glyph("c_solid"), leftHalfOff, kForeground, raster);
  // With the shift of -128, pixel 40 shows what was at 168, or font x 168 / 0.256 = 656. Pixel 200
  // shows x 1281, outside the 1000 units.
  const float* inside = raster.pixel(40, 128);
  EXPECT_NEAR(inside[3], 1.0f, 1e-6);
  EXPECT_NEAR(inside[0], 0.25f + 0.75f * 0.125f, 0.01);  // blue at 75 % over white
  EXPECT_NEAR(inside[2], 0.25f + 0.75f * 0.878f, 0.01);
  EXPECT_NEAR(raster.pixel(200, 128)[0], 1.0f, 1e-6);      // beyond the square: still white

  EXPECT_EQ(face.get()->size->metrics.y_ppem, 48);
  FT_Matrix matrix;
  FT_Vector delta;
  FT_Get_Transform(face.get(), &matrix, &delta);
  EXPECT_EQ(matrix.xy, 0x4000);
  EXPECT_EQ(delta.x, 64);
}

// kFails means both the raster and the SVG form throw, kDraws that some ink appears, and kBlank
// that drawing succeeds but leaves every pixel's alpha at zero.
enum class Outcome { kFails, kDraws, kBlank };

struct FaultCase {
  const char* glyph;
  Outcome outcome;
};

// gtest finds this by argument-dependent lookup and prints the glyph's name for a parameter
// instead of its raw bytes, so it must stay in FaultCase's namespace.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.glyph; }

class ColourGlyphFault : public ::testing::TestWithParam<FaultCase> {};

// Broken and extreme paint graphs: refused with the colour glyph failure, or
// drawn with every pixel a sound premultiplied colour.
TEST_P(ColourGlyphFault, FailsOrDrawsSafely) {
  Face face("colour-faults.ttf");
  ASSERT_TRUE(face.get());
  const FaultCase c = GetParam();
  const FT_UInt glyph = face.Glyph(c.glyph);
  ASSERT_NE(glyph, 0u);
  ColorRaster raster(kSide, kSide);
  if (c.outcome == Outcome::kFails) {
    // Each form has to refuse the glyph by itself. An exception of another type passes the catch
    // and fails the test.
    for (int form = 0; form < 2; ++form) {
      try {
        if (form == 0) PaintVectorColorGlyph(face.get(), glyph, kToPixels, kForeground, raster);
        else VectorColorSvg(face.get(), glyph, kToPixels, kForeground, "f");
        ADD_FAILURE() << "no failure from form " << form;
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::kColorGlyph);
        EXPECT_EQ(failure.path(), "Colour Faults");
      }
    }
    for (int y = 0; y < kSide; ++y)  // nothing of a failed glyph is left on the raster
      for (int x = 0; x < kSide; ++x) ASSERT_EQ(raster.pixel(x, y)[3], 0.0f);
    return;
  }
  PaintVectorColorGlyph(face.get(), glyph, kToPixels, kForeground, raster);
  double ink = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float* p = raster.pixel(x, y);
      ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(p[3]));
      ASSERT_LE(p[3], 1.0f + 1e-5f);
      // No premultiplied channel can exceed its alpha; 1e-5 leaves room for float rounding.
      for (int k = 0; k < 3; ++k) ASSERT_LE(p[k], p[3] + 1e-5f);
      ink += p[3];
    }
  }
  if (c.outcome == Outcome::kBlank) EXPECT_EQ(ink, 0.0);
  else EXPECT_GT(ink, 0.0);
  Keep(ToImage(raster), std::string("fault-") + c.glyph);
  std::string error;
  const std::string svg = VectorColorSvg(face.get(), glyph, kToPixels, kForeground, "f");
  // The SVG of a fault glyph only has to be accepted by librsvg; its picture is not compared with
  // the raster.
  EXPECT_FALSE(Rsvg(SvgDocument(svg), &error).isNull()) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourGlyphFault,
    ::testing::Values(FaultCase{"cycle_a", Outcome::kFails}, FaultCase{"self_layers", Outcome::kFails},
                      FaultCase{"too_deep", Outcome::kFails}, FaultCase{"layer_fan", Outcome::kFails},
                      FaultCase{"deep_enough", Outcome::kDraws}, FaultCase{"no_stops", Outcome::kBlank},
                      FaultCase{"many_stops", Outcome::kDraws}, FaultCase{"huge_transform", Outcome::kDraws},
                      FaultCase{"far_transform", Outcome::kBlank},
                      FaultCase{"degenerate_scale", Outcome::kBlank}, FaultCase{"flat_fill", Outcome::kBlank},
                      FaultCase{"skew_right_angle", Outcome::kBlank}, FaultCase{"flat_linear", Outcome::kBlank},
                      FaultCase{"flat_radial", Outcome::kBlank}, FaultCase{"huge_clip", Outcome::kDraws},
                      FaultCase{"clip_off_canvas", Outcome::kBlank}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.glyph); });

}  // namespace
}  // namespace tolvane
