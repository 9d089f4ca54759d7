#include "ui/RenderModeSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

namespace tolvane {
namespace {

constexpr char kRenderKey[] = "render=";

QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

QString SettingsFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tolvane/tolvane.conf";
}

RenderMode LoadRenderMode(const QString& path) {
  for (const QString& line : ReadLines(path)) {
    if (!line.startsWith(kRenderKey)) continue;
    const QString value = line.mid(int(sizeof kRenderKey) - 1).trimmed();
    if (const std::optional<RenderMode> mode = ParseRenderMode(value.toStdString())) return *mode;
    std::fprintf(stderr, "tolvane: %s: render=%s names no render mode (sample, crisp, smooth); using %s\n",
                 QFile::encodeName(path).constData(), value.toUtf8().constData(),
                 std::string(RenderModeName(kDefaultRenderMode)).c_str());
    return kDefaultRenderMode;
  }
  return kDefaultRenderMode;
}

bool SaveRenderMode(const QString& path, RenderMode mode) {
  QStringList lines = ReadLines(path);
  const QString entry = kRenderKey + QString::fromStdString(std::string(RenderModeName(mode)));
  bool replaced = false;
  for (QString& line : lines)
    if (line.startsWith(kRenderKey)) {
      line = entry;
      replaced = true;
    }
  if (!replaced) lines.append(entry);
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write((lines.join('\n') + '\n').toUtf8());
  return file.commit();
}

}  // namespace tolvane
