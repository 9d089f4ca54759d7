#include "ui/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// An exclusive lock on the settings folder, which every process's update
// takes: a lock of the kernel's, so it leaves no file behind and dies with
// its process. Waits a few writes of a small file at most. Where the file
// system has no such locks, updates go on without one, as they did before.
class FolderLock {
 public:
  explicit FolderLock(const QString& folder)
      : fd_(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here
      if (Clock::now() > end) {
        busy_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Another process has held the lock all the while.
  bool Busy() const { return busy_; }

 private:
  int fd_;
  bool busy_ = false;
};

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
  // Not opened unless it is a readable regular file of a sane size: a FIFO
  // would block, /dev/zero or a huge file would never end.
  if (!file.isFile() || !file.isReadable()) {
    problem = ConfigProblem::kUnreadable;
  } else if (file.size() > kMostBytes) {
    problem = ConfigProblem::kTooLarge;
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
  if (!saved) ReportSaveFailure();
  return saved;
}

bool ConfigFile::Update(const std::function<void(QSettings&)>& change) {
  const QString folder = QFileInfo(path_).absolutePath();
  QDir().mkpath(folder);
  const FolderLock lock(folder);
  if (lock.Busy()) {
    change(*settings_);
    ReportSaveFailure();
    return false;
  }
  // The file may have been replaced since start; what is read stays as
  // bounded as it was then.
  MoveAsideIfUnusable();
  bool saved = false;
  {
    QSettings current(path_, QSettings::IniFormat);
    change(current);
    current.sync();
    saved = current.status() == QSettings::NoError;
    if (!saved) change(*settings_);
  }
  // Reads the file just written, keeping changes of this process's own
  // settings not yet saved.
  if (saved) settings_->sync();
  if (!saved) ReportSaveFailure();
  return saved;
}

void ConfigFile::Reread() {
  MoveAsideIfUnusable();
  settings_->sync();
}

void ConfigFile::SetSaveFailureListener(std::function<void(const QString&)> listener) {
  saveFailureListener_ = std::move(listener);
}

void ConfigFile::ReportSaveFailure() {
  if (saveFailureReported_) return;
  saveFailureReported_ = true;
  const QString message = ConfigUnwritableText(path_);
  Report(message);
  if (saveFailureListener_) saveFailureListener_(message);
}

}  // namespace tolvane
