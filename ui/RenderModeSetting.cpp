/*
 * Keeps the render mode as one word of text in the settings file, written with RenderModeName and
 * read back with ParseRenderMode.
 */
#include "ui/RenderModeSetting.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <string>

#include "ui/ConfigFile.h"
#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

constexpr char kRenderKey[] = "render";

}  // namespace

RenderMode LoadRenderMode(ConfigFile& config) {
  const QVariant stored = config.Settings().value(kRenderKey);
  if (!stored.isValid()) return kDefaultRenderMode;
  // Spaces around the word are dropped before it is parsed, so a value edited by hand may have
  // them.
  const QString value = stored.toString().trimmed();
  if (const std::optional<RenderMode> mode = ParseRenderMode(value.toStdString())) return *mode;
  std::fputs(UnknownSettingLine(QFile::encodeName(config.Settings().fileName()).toStdString(), kRenderKey,
                                "render mode", value.toStdString(), "sample, crisp, smooth",
                                std::string(RenderModeName(kDefaultRenderMode)).c_str())
                 .c_str(),
             stderr);
  return kDefaultRenderMode;
}

bool SaveRenderMode(ConfigFile& config, RenderMode mode) {
  config.Settings().setValue(kRenderKey, QString::fromStdString(std::string(RenderModeName(mode))));
  // setValue() reports no failure, so the result comes from Save().
  return config.Save();
}

}  // namespace tolvane
