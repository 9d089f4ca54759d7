/*
 * Passes single texts between the settings and the code that interprets them; storing and removing
 * save the file at once, reading only trims the text.
 */
#include "ui/KeptSetting.h"

#include <QFile>
#include <QSettings>

#include <cstdio>

#include "ui/ConfigFile.h"
#include "ui/WindowMessages.h"

namespace tolvane {

std::optional<std::string> LoadKeptText(ConfigFile& config, const char* key) {
  const QVariant stored = config.Settings().value(key);
  // An invalid variant means the key is absent; a key with an empty text still yields a string,
  // which the caller has to judge.
  if (!stored.isValid()) return std::nullopt;
  return stored.toString().trimmed().toStdString();
}

bool SaveKeptText(ConfigFile& config, const char* key, std::string_view text) {
  config.Settings().setValue(key, QString::fromUtf8(text.data(), qsizetype(text.size())));
  return config.Save();
}

bool RemoveKeptText(ConfigFile& config, const char* key) {
  config.Settings().remove(key);
  return config.Save();
}

void ReportUnknownKeptText(ConfigFile& config, const char* key, const std::string& text, const char* what,
                           const char* choices, std::string_view fallback) {
  // encodeName gives the file name in the bytes the file system uses.
  const QString line = UnknownKeptValueText(QFile::encodeName(config.Settings().fileName()).toStdString(), key, text,
                                            what, choices, std::string(fallback));
  std::fputs(TerminalLine(line.toStdString()).c_str(), stderr);
}

}  // namespace tolvane
