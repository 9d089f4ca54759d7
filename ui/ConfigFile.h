#pragma once
#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace tolvane {

// The program's one settings file, $XDG_CONFIG_HOME/tolvane/tolvane.conf
// (~/.config when the variable is unset), in INI form; each feature keeps a
// group of its own. A file that cannot be read or parsed, or one larger
// than kMostBytes (left unread: no setting needs that much), is moved aside
// to tolvane.conf.bak (.bak.2, .bak.3 ... when older ones are there) before
// anything replaces it, and reported once on standard error. Writes go to a
// temporary file renamed over the old one, so a crash leaves the old or the
// new file, never half of one. Several windows may share the file: Update
// reads, changes and writes it under a lock, so that each keeps the others'
// changes.
class ConfigFile {
 public:
  explicit ConfigFile(const QString& path = DefaultPath());
  ~ConfigFile();

  static QString DefaultPath();
  static constexpr qint64 kMostBytes = 64 * 1024;

  QSettings& Settings() { return *settings_; }
  // Writes the changes out; false, reported once, when the file could not be
  // written.
  bool Save();

  // Runs `change` on the file as it is on disk now, under a lock that other
  // processes' updates also take, and writes the result: a change made as an
  // operation (add one favourite) keeps what another window wrote meanwhile.
  // Settings() sees the result. False, reported once, when the lock could
  // not be taken or the file not be written; `change` has then run on the
  // settings as this process last read them, and they live for the run.
  // Where the file system has no locks, the update is made without one.
  bool Update(const std::function<void(QSettings&)>& change);

  // Reads the file again as other processes left it (one that has become
  // unusable is moved aside first, unread).
  void Reread();

  // Where a failure to save is told besides standard error (the window
  // shows it); called at most once a run, with the message.
  void SetSaveFailureListener(std::function<void(const QString&)> listener);

 private:
  void MoveAsideIfUnusable();
  void ReportSaveFailure();

  QString path_;
  std::unique_ptr<QSettings> settings_;
  bool saveFailureReported_ = false;
  std::function<void(const QString&)> saveFailureListener_;
};

}  // namespace tolvane
