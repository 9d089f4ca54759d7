#pragma once
#include <QString>

#include <memory>

class QSettings;

namespace tolvane {

// The program's one settings file, $XDG_CONFIG_HOME/tolvane/tolvane.conf
// (~/.config when the variable is unset), in INI form; each feature keeps a
// group of its own. A file that cannot be read or parsed is moved aside to
// tolvane.conf.bak (.bak.2, .bak.3 ... when older ones are there) before
// anything replaces it, and reported once on standard error. Writes go to a
// temporary file renamed over the old one, so a crash leaves the old or the
// new file, never half of one.
class ConfigFile {
 public:
  explicit ConfigFile(const QString& path = DefaultPath());
  ~ConfigFile();

  static QString DefaultPath();

  QSettings& Settings() { return *settings_; }
  // Writes the changes out; false, reported once on standard error, when the
  // file could not be written.
  bool Save();

 private:
  void MoveAsideIfUnusable();

  QString path_;
  std::unique_ptr<QSettings> settings_;
  bool saveFailureReported_ = false;
};

}  // namespace tolvane
