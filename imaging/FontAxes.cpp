/*
 * Checks the requested axis values against a variable face and later sets them on it. SettleAxes
 * starts from the defaults, overwrites the named axes and notes an optical size axis left unset;
 * ApplyAxes then fills that one in for each pixel size. Coordinates stay in the face's own axis
 * order throughout, as FreeType takes them by position.
 */
#include "imaging/FontAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include FT_MULTIPLE_MASTERS_H

#include "imaging/Failure.h"

namespace tolvane {
namespace {

constexpr FT_ULong kOpticalSizeTag = FT_MAKE_TAG('o', 'p', 's', 'z');

FT_ULong TagOf(const std::string& tag) {
  std::string padded = tag;
  // Short tags are padded with spaces and longer ones cut to four characters, so the four indexes
  // below always exist.
  padded.resize(4, ' ');
  return FT_MAKE_TAG(padded[0], padded[1], padded[2], padded[3]);
}

std::string Number(FT_Fixed value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value) / 65536.0);
  return text;
}

}  // namespace

AxisSettings SettleAxes(FT_Face face, const std::vector<FontAxis>& axes, const std::string& file) {
  AxisSettings settings;
  FT_MM_Var* variations = nullptr;
  if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &variations) != 0) {
    if (!axes.empty()) throw Failure(FailureKind::kUnknownAxis, axes.front().tag, 0, file);
    return settings;
  }
  std::vector<FT_Fixed> coordinates;
  for (FT_UInt i = 0; i < variations->num_axis; ++i) coordinates.push_back(variations->axis[i].def);
  std::vector<bool> set(coordinates.size(), false);
  for (const FontAxis& wanted : axes) {
    FT_UInt i = 0;
    while (i < variations->num_axis && variations->axis[i].tag != TagOf(wanted.tag)) ++i;
    if (i == variations->num_axis) {
      // Nothing frees the axis data by itself, so each way out, throws included, has to release
      // it.
      FT_Done_MM_Var(face->glyph->library, variations);
      throw Failure(FailureKind::kUnknownAxis, wanted.tag, 0, file);
    }
    const FT_Var_Axis& axis = variations->axis[i];
    // Converted to 16.16 first, so the range check compares like units: 400 becomes 26214400. A
    // tag given twice keeps its last value.
    const FT_Fixed value = FT_Fixed(std::lround(wanted.value * 65536.0));
    if (value < axis.minimum || value > axis.maximum) {
      // Built before the release below, because axis refers into the data being freed.
      const std::string range = Number(axis.minimum) + ".." + Number(axis.maximum);
      FT_Done_MM_Var(face->glyph->library, variations);
      throw Failure(FailureKind::kAxisRange, wanted.tag, 0, range);
    }
    coordinates[i] = value;
    set[i] = true;
  }
  for (FT_UInt i = 0; i < variations->num_axis; ++i)
    if (variations->axis[i].tag == kOpticalSizeTag && !set[i]) {
      settings.opticalAxis = int(i);
      settings.opticalLeast = variations->axis[i].minimum;
      settings.opticalMost = variations->axis[i].maximum;
    }
  FT_Done_MM_Var(face->glyph->library, variations);
  // Left empty when nothing was asked for and no optical axis follows the size, which makes
  // ApplyAxes return without touching the face.
  if (!axes.empty() || settings.opticalAxis >= 0) settings.coordinates = std::move(coordinates);
  return settings;
}

void ApplyAxes(FT_Face face, const AxisSettings& settings, double pixels) {
  if (settings.coordinates.empty()) return;
  // A copy, so the same settings can serve the next size; with an optical range of 8 to 48, 512
  // pixels gives 48.
  std::vector<FT_Fixed> coordinates = settings.coordinates;
  if (settings.opticalAxis >= 0 && pixels > 0)
    coordinates[std::size_t(settings.opticalAxis)] =
        std::clamp(FT_Fixed(std::lround(pixels * 65536.0)), settings.opticalLeast, settings.opticalMost);
  FT_Set_Var_Design_Coordinates(face, FT_UInt(coordinates.size()), coordinates.data());
}

}  // namespace tolvane
