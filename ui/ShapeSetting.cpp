/*
 * Keeps the background shape as one word of text in the settings file, written with
 * BackgroundShapeName and read back with ParseBackgroundShape.
 */
#include "ui/ShapeSetting.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <string>

#include "ui/ConfigFile.h"
#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

constexpr char kShapeKey[] = "shape";

}  // namespace

BackgroundShape LoadBackgroundShape(ConfigFile& config) {
  const QVariant stored = config.Settings().value(kShapeKey);
  // A missing key is an ordinary case and gives no warning; only a value that doesn't parse does.
  if (!stored.isValid()) return BackgroundShape::kSquare;
  const QString value = stored.toString().trimmed();
  if (const std::optional<BackgroundShape> shape = ParseBackgroundShape(value.toStdString())) return *shape;
  std::fputs(UnknownSettingLine(QFile::encodeName(config.Settings().fileName()).toStdString(), kShapeKey, "shape",
                                value.toStdString(), "square, rounded, circle", "square")
                 .c_str(),
             stderr);
  return BackgroundShape::kSquare;
}

bool SaveBackgroundShape(ConfigFile& config, BackgroundShape shape) {
  config.Settings().setValue(kShapeKey, QString::fromStdString(std::string(BackgroundShapeName(shape))));
  // setValue() reports no failure, so the result comes from Save().
  return config.Save();
}

}  // namespace tolvane
