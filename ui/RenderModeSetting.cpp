#include "ui/RenderModeSetting.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <string>

#include "ui/ConfigFile.h"

namespace tolvane {
namespace {

constexpr char kRenderKey[] = "render";

}  // namespace

RenderMode LoadRenderMode(ConfigFile& config) {
  const QVariant stored = config.Settings().value(kRenderKey);
  if (!stored.isValid()) return kDefaultRenderMode;
  const QString value = stored.toString().trimmed();
  if (const std::optional<RenderMode> mode = ParseRenderMode(value.toStdString())) return *mode;
  std::fprintf(stderr, "tolvane: %s: render=%s names no render mode (sample, crisp, smooth); using %s\n",
               QFile::encodeName(config.Settings().fileName()).constData(), value.toUtf8().constData(),
               std::string(RenderModeName(kDefaultRenderMode)).c_str());
  return kDefaultRenderMode;
}

bool SaveRenderMode(ConfigFile& config, RenderMode mode) {
  config.Settings().setValue(kRenderKey, QString::fromStdString(std::string(RenderModeName(mode))));
  return config.Save();
}

}  // namespace tolvane
