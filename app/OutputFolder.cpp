/*
 * Builds the default save path without creating it; making folders is a separate call.
 */
#include "app/OutputFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace tolvane {

QString DefaultSavePath() {
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (pictures.isEmpty()) pictures = QDir::homePath();
  while (pictures.size() > 1 && pictures.endsWith('/')) pictures.chop(1);
  return pictures + "/Tolvane";
}

// mkpath also succeeds when the folder already exists.
bool EnsureFolder(const QString& path) { return QDir().mkpath(path); }

}  // namespace tolvane
