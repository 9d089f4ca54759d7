// The settings file and the symbols kept in it: files that cannot be read or
// parsed are moved aside and reported once, writes replace the file whole,
// and what is read back is checked.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ui/ConfigFile.h"
#include "ui/KeptSymbols.h"
#include "ui/KeptChoices.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What `body` writes to standard error.
template <typename Body>
QString StandardErrorOf(Body body) {
  QTemporaryFile capture;
  if (!capture.open()) return "capture failed";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(capture.handle(), STDERR_FILENO);
  body();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  capture.seek(0);
  return QString::fromUtf8(capture.readAll());
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  QString path() const { return folder_.path() + "/tolvane/tolvane.conf"; }

 private slots:
  void cleanup() {
    QDir(folder_.path() + "/tolvane").removeRecursively();
    QFile::remove(folder_.path() + "/tolvane");
  }

  void defaultPathFollowsXdgConfigHome() {
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    QCOMPARE(tolvane::ConfigFile::DefaultPath(), QString("/somewhere/config/tolvane/tolvane.conf"));
  }

  // A file Qt cannot parse, or something that is not a readable file, is
  // moved aside with its bytes intact before a new file replaces it; each
  // earlier backup stays.
  void unusableFilesAreMovedAsideAndReportedOnce_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("unterminated section") << QByteArray("[symbols\nfavourites=2603\n") << "形式が正しくありません";
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00garbage", 10) << "形式が正しくありません";
    QTest::newRow("a folder") << QByteArray() << "読み込めません";
  }
  void unusableFilesAreMovedAsideAndReportedOnce() {
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const bool folder = content.isEmpty();
    for (const QString& backup : {path() + ".bak", path() + ".bak.2"}) {
      QFile::remove(path());  // what the first round wrote
      if (folder)
        QVERIFY(QDir().mkpath(path()));
      else
        Write(path(), content);
      const QString output = StandardErrorOf([&] {
        tolvane::ConfigFile config(path());
        tolvane::KeptSymbols kept(config);
        QVERIFY(kept.Favourites().empty());
        kept.SetFavourite(0x2603, true);
        kept.NoteUsed(0x23F0);
        kept.NoteUsed(0x2602);
      });
      QCOMPARE(output.count('\n'), 1);
      QVERIFY2(output.contains(why) && output.contains(backup), qPrintable(output));
      if (folder)
        QVERIFY(QFileInfo(backup).isDir());
      else
        QCOMPARE(Read(backup), content);
      QSettings written(path(), QSettings::IniFormat);
      QCOMPARE(written.status(), QSettings::NoError);
      QCOMPARE(written.value("symbols/favourites").toString(), QString("2603"));
      QCOMPARE(written.value("symbols/recent").toString(), QString("2602 23F0"));
    }
  }

  // What must not be read is moved aside unread, whatever it is: a file
  // over 64 KiB (a 100 MB one, sparse, so the test writes nothing), a FIFO
  // (opening it would block), a link to /dev/zero (reading it never ends).
  // The window then starts with nothing kept and saves anew.
  void filesThatMustNotBeReadAreMovedAsideUnread_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("100 MB") << "huge" << "大きすぎる";
    QTest::newRow("just over 64 KiB") << "over" << "大きすぎる";
    QTest::newRow("a FIFO") << "fifo" << "読み込めません";
    QTest::newRow("a link to /dev/zero") << "zero" << "読み込めません";
    QTest::newRow("unreadable") << "unreadable" << "読み込めません";
  }
  void filesThatMustNotBeReadAreMovedAsideUnread() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const QByteArray name = QFile::encodeName(path());
    qint64 size = -1;
    if (kind == "huge" || kind == "over") {
      size = kind == "huge" ? 100LL * 1024 * 1024 : tolvane::ConfigFile::kMostBytes + 1;
      const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      QVERIFY(fd >= 0);
      QCOMPARE(ftruncate(fd, off_t(size)), 0);
      close(fd);
    } else if (kind == "fifo") {
      QCOMPARE(mkfifo(name.constData(), 0600), 0);
    } else if (kind == "unreadable") {
      Write(path(), "[symbols]\nfavourites=2600\n");
      QVERIFY(QFile::setPermissions(path(), QFileDevice::Permissions()));
      if (QFile probe(path()); probe.open(QIODevice::ReadOnly)) QSKIP("running as a user who may read anything");
    } else {
      QCOMPARE(symlink("/dev/zero", name.constData()), 0);
    }
    const QString output = StandardErrorOf([&] {
      tolvane::ConfigFile config(path());
      tolvane::KeptSymbols kept(config);
      QVERIFY(kept.Favourites().empty());
      QVERIFY(kept.SetFavourite(0x2603, true));
    });
    QCOMPARE(output.count('\n'), 1);
    QVERIFY2(output.contains(why) && output.contains(path() + ".bak"), qPrintable(output));
    const QFileInfo backup(path() + ".bak");
    if (size >= 0) QCOMPARE(backup.size(), size);
    if (kind == "zero") QCOMPARE(backup.symLinkTarget(), QString("/dev/zero"));
    QCOMPARE(QSettings(path(), QSettings::IniFormat).value("symbols/favourites").toString(), QString("2603"));
  }

  // Two processes adding favourites at once each add to what the other
  // wrote: all 200 are kept, and recent symbols likewise merge.
  void twoProcessesAddingFavouritesKeepEachOthers() {
    Write(path(), "[render]\nmode=crisp\n");
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
      children[child] = fork();
      QVERIFY(children[child] >= 0);
      if (children[child] == 0) {
        tolvane::ConfigFile config(path());
        tolvane::KeptSymbols kept(config);
        bool saved = true;
        for (char32_t c = 0; c < 100; ++c) saved = kept.SetFavourite(0x2600 + char32_t(child) * 0x100 + c, true) && saved;
        saved = kept.NoteUsed(0x2190 + char32_t(child)) && saved;
        _exit(saved ? 0 : 1);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      QCOMPARE(waitpid(child, &status, 0), child);
      QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    tolvane::ConfigFile config(path());
    tolvane::KeptSymbols kept(config);
    QCOMPARE(kept.Favourites().size(), 200u);
    QCOMPARE(kept.Recent().size(), 2u);
    QCOMPARE(config.Settings().value("render/mode").toString(), QString("crisp"));
    // A removal in one window is an operation too: the other's additions stay.
    tolvane::ConfigFile other(path());
    tolvane::KeptSymbols otherKept(other);
    QVERIFY(kept.SetFavourite(0x2600, false));
    QVERIFY(otherKept.SetFavourite(0x2BFF - 0x100, true));
    otherKept.Reload();
    QCOMPARE(otherKept.Favourites().size(), 200u);
    QVERIFY(!otherKept.IsFavourite(0x2600));
  }

  // A settings folder that cannot be written (read-only, or a file in its
  // place): the failure is told once, to the listener the window sets too,
  // and the favourites live on for the run.
  void aSaveThatFailsIsToldOnceToTheListener_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a read-only folder") << true;
    QTest::newRow("a file where the folder goes") << false;
  }
  void aSaveThatFailsIsToldOnceToTheListener() {
    QFETCH(bool, readOnly);
    if (readOnly) {
      QDir().mkpath(QFileInfo(path()).absolutePath());
      QVERIFY(QFile::setPermissions(QFileInfo(path()).absolutePath(), QFile::ReadOwner | QFile::ExeOwner));
      if (QFile file(QFileInfo(path()).absolutePath() + "/probe"); file.open(QIODevice::WriteOnly))
        QSKIP("running as a user who may write anywhere");
    } else {
      Write(folder_.path() + "/tolvane", "not a folder");
    }
    QStringList told;
    const QString output = StandardErrorOf([&] {
      tolvane::ConfigFile config(path());
      config.SetSaveFailureListener([&told](const QString& message) { told << message; });
      tolvane::KeptSymbols kept(config);
      QVERIFY(!kept.SetFavourite(0x2603, true));
      QVERIFY(!kept.SetFavourite(0x2604, true));
      QVERIFY(!kept.NoteUsed(0x2605));
      QCOMPARE(kept.Favourites(), (std::vector<char32_t>{0x2603, 0x2604}));
      QCOMPARE(kept.Recent(), (std::vector<char32_t>{0x2605}));
    });
    QFile::setPermissions(QFileInfo(path()).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains("書き込めません"), qPrintable(told.front()));
    QCOMPARE(output.count('\n'), 1);
  }

  // Other groups in the file (another feature's keys) survive our writes,
  // and the file is replaced by a rename: no temporary file stays behind.
  void otherGroupsSurviveAndNothingIsLeftBehind() {
    Write(path(), "[render]\nmode=exact\n");
    const QString output = StandardErrorOf([&] {
      tolvane::ConfigFile config(path());
      tolvane::KeptSymbols kept(config);
      kept.SetFavourite(0x2603, true);
    });
    QCOMPARE(output, QString());
    QSettings written(path(), QSettings::IniFormat);
    QCOMPARE(written.value("render/mode").toString(), QString("exact"));
    QCOMPARE(written.value("symbols/favourites").toString(), QString("2603"));
    QCOMPARE(QDir(folder_.path() + "/tolvane").entryList(QDir::Files | QDir::Hidden), QStringList{"tolvane.conf"});
  }

  // What the file holds is checked: codes outside the palette, repeats and
  // words that are no code are dropped; at most 32 recent symbols, newest
  // first, a symbol used again moving to the front.
  void readValuesAreCheckedAndRecentIsCapped() {
    Write(path(), "[symbols]\nfavourites=2603 zz 41 2603 110000 23f0\nrecent=2602\n");
    tolvane::ConfigFile config(path());
    tolvane::KeptSymbols kept(config);
    QCOMPARE(kept.Favourites(), (std::vector<char32_t>{0x2603, 0x23F0}));
    for (char32_t c = 0x2190; c < 0x2190 + 40; ++c) kept.NoteUsed(c);
    kept.NoteUsed(0x2195);
    QCOMPARE(kept.Recent().size(), tolvane::KeptSymbols::kRecentCount);
    QCOMPARE(kept.Recent().front(), char32_t(0x2195));
    QCOMPARE(kept.Recent()[1], char32_t(0x2190 + 39));
    QCOMPARE(std::count(kept.Recent().begin(), kept.Recent().end(), char32_t(0x2195)), 1);
    kept.NoteUsed(0x0041);  // not a palette character
    QCOMPARE(kept.Recent().front(), char32_t(0x2195));
    tolvane::ConfigFile reread(path());
    QCOMPARE(tolvane::KeptSymbols(reread).Recent(), kept.Recent());
  }

  // A file where the settings folder should be: the failure to write is
  // reported once, not once per change.
  void unwritableFileIsReportedOnce() {
    Write(folder_.path() + "/tolvane", "not a folder");
    const QString output = StandardErrorOf([&] {
      tolvane::ConfigFile config(path());
      tolvane::KeptSymbols kept(config);
      kept.SetFavourite(0x2603, true);
      kept.SetFavourite(0x2604, true);
      QCOMPARE(kept.Favourites().size(), 2u);  // kept in memory for the run
    });
    QFile::remove(folder_.path() + "/tolvane");
    QCOMPARE(output.count('\n'), 1);
    QVERIFY2(output.contains("書き込めません"), qPrintable(output));
  }

  // A value the program does not know is reported with its control
  // characters escaped, so that the settings file cannot drive the terminal;
  // the file keeps it as it is.
  void unknownValuesAreReportedEscaped() {
    const QByteArray content = "[General]\nrender=\x1b]0:owned\x07soft\nshape=\x1b[2Jegg\xc2\x9b\n";
    Write(path(), content);
    const QString output = StandardErrorOf([&] {
      tolvane::ConfigFile config(path());
      QCOMPARE(tolvane::KeptSetting(config, tolvane::kKeptRenderMode).Value(), tolvane::RenderMode::kSample);
      QCOMPARE(tolvane::KeptSetting(config, tolvane::kKeptShape).Value(), tolvane::BackgroundShape::kSquare);
    });
    QCOMPARE(output.count('\n'), 2);
    for (const QChar c : output) QVERIFY2(c == '\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F && (c.unicode() < 0x80 || c.unicode() > 0x9F)), qPrintable(output));
    QVERIFY2(output.contains("render=\\x1B]0:owned\\x07soft names no render mode"), qPrintable(output));
    QVERIFY2(output.contains("shape=\\x1B[2Jegg\\xC2\\x9B names no shape"), qPrintable(output));
    QCOMPARE(Read(path()), content);
  }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
