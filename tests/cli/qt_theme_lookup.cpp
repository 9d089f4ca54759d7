// Looks an icon up by name in the hicolor theme as a Qt application does
// (QIcon::fromTheme over the XDG data folders), and prints for each side
// asked for the side Qt hands out:
//   qt_theme_lookup NAME SIDE...  ->  "SIDE GOT" lines
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: qt_theme_lookup NAME SIDE...\n");
    return 2;
  }
  // Where the desktop's theme lookup looks: each data folder's icons.
  QStringList paths;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    paths << folder + "/icons";
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName("hicolor");
  const QIcon icon = QIcon::fromTheme(QString::fromUtf8(argv[1]));
  for (int i = 2; i < argc; ++i) {
    const int side = QString(argv[i]).toInt();
    const QSize got = icon.isNull() ? QSize() : icon.actualSize(QSize(side, side));
    std::printf("%d %d\n", side, got.width());
  }
  return icon.isNull() ? 1 : 0;
}
