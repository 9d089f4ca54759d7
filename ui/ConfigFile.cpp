#include "ui/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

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
  QString problem;
  if (!file.isFile() || !file.isReadable()) {
    problem = "読み込めません";
  } else {
    // Sections are parsed as their keys are first asked for: ask for all.
    QSettings probe(path_, QSettings::IniFormat);
    probe.allKeys();
    if (probe.status() == QSettings::FormatError) problem = "形式が正しくありません";
    else if (probe.status() == QSettings::AccessError) problem = "読み込めません";
  }
  if (problem.isEmpty()) return;
  const QString backup = FreeBackupName(path_);
  if (QFile::rename(path_, backup))
    Report(QString("設定ファイル %1 は%2。%3 に移して、新しく作ります。").arg(path_, problem, backup));
  else
    Report(QString("設定ファイル %1 は%2。移せないため、この回は保存しません。").arg(path_, problem));
}

bool ConfigFile::Save() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  settings_->sync();
  const bool saved = settings_->status() == QSettings::NoError;
  if (!saved && !saveFailureReported_) {
    Report(QString("設定ファイル %1 に書き込めません。").arg(path_));
    saveFailureReported_ = true;
  }
  return saved;
}

}  // namespace tolvane
