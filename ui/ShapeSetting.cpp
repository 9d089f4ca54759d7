#include "ui/ShapeSetting.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <string>

#include "ui/ConfigFile.h"

namespace tolvane {
namespace {

constexpr char kShapeKey[] = "shape";

}  // namespace

BackgroundShape LoadBackgroundShape(ConfigFile& config) {
  const QVariant stored = config.Settings().value(kShapeKey);
  if (!stored.isValid()) return BackgroundShape::kSquare;
  const QString value = stored.toString().trimmed();
  if (const std::optional<BackgroundShape> shape = ParseBackgroundShape(value.toStdString())) return *shape;
  std::fprintf(stderr, "tolvane: %s: shape=%s names no shape (square, rounded, circle); using square\n",
               QFile::encodeName(config.Settings().fileName()).constData(), value.toUtf8().constData());
  return BackgroundShape::kSquare;
}

bool SaveBackgroundShape(ConfigFile& config, BackgroundShape shape) {
  config.Settings().setValue(kShapeKey, QString::fromStdString(std::string(BackgroundShapeName(shape))));
  return config.Save();
}

}  // namespace tolvane
