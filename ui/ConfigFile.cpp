#include "ui/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

#include "ui/WindowMessages.h"

#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

void Report(const QString& message) { std::fputs(TerminalLine(message.toStdString()).c_str(), stderr); }

// The first of .bak, .bak.2, .bak.3 ... that is free.
QString FreeBackupName(const QString& path) {
  QString backup = path + ".bak";
  for (int n = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
    backup = path + ".bak." + QString::number(n);
  return backup;
}

}  // namespace

ConfigFile::ConfigFile(const QString& path) : path_(path) {
  MoveAsideIfUnusable();
  settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
}

ConfigFile::~ConfigFile() = default;

QString ConfigFile::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tolvane/tolvane.conf";
}

void ConfigFile::MoveAsideIfUnusable() {
  const QFileInfo file(path_);
  if (!file.exists()) return;
  std::optional<ConfigProblem> problem;
  if (!file.isFile() || !file.isReadable()) {
    problem = ConfigProblem::kUnreadable;
  } else {
    // Sections are parsed as their keys are first asked for: ask for all.
    QSettings probe(path_, QSettings::IniFormat);
    probe.allKeys();
    if (probe.status() == QSettings::FormatError) problem = ConfigProblem::kMalformed;
    else if (probe.status() == QSettings::AccessError) problem = ConfigProblem::kUnreadable;
  }
  if (!problem) return;
  const QString backup = FreeBackupName(path_);
  const bool moved = QFile::rename(path_, backup);
  Report(ConfigSetAsideText(path_, *problem, moved ? std::optional(backup) : std::nullopt));
}

bool ConfigFile::Save() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  settings_->sync();
  const bool saved = settings_->status() == QSettings::NoError;
  if (!saved && !saveFailureReported_) {
    Report(ConfigUnwritableText(path_));
    saveFailureReported_ = true;
  }
  return saved;
}

}  // namespace tolvane
