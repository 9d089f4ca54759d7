#pragma once
// SVG icons drawn by librsvg's command (rsvg-convert) and compared with the
// smooth icons' coverage.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "export/ByteBuffer.h"
#include "imaging/PreviewComposer.h"

namespace tolvane::testing {

// `svg` drawn `width` pixels wide by rsvg-convert; a null image (and
// `error` set) when it refuses.
inline QImage RenderWithRsvg(const std::string& svg, int width, std::string* error = nullptr) {
  QTemporaryDir folder;
  const QString input = folder.filePath("icon.svg"), output = folder.filePath("icon.png");
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly) || file.write(svg.data(), qint64(svg.size())) != qint64(svg.size()))
    return {};
  file.close();
  QProcess rsvg;
  rsvg.start("rsvg-convert", {"-w", QString::number(width), "-f", "png", "-o", output, input});
  rsvg.waitForFinished(120000);
  if (rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) {
    if (error) *error = rsvg.readAllStandardError().toStdString();
    return {};
  }
  return QImage(output).convertToFormat(QImage::Format_ARGB32);
}

// The alpha of a square of `side` pixels at (x, y) of `image`.
inline std::vector<std::uint8_t> AlphaOf(const QImage& image, int x, int y, int side) {
  std::vector<std::uint8_t> alpha(std::size_t(side) * side);
  for (int row = 0; row < side; ++row) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y + row));
    for (int column = 0; column < side; ++column) alpha[std::size_t(row) * side + column] = qAlpha(line[x + column]);
  }
  return alpha;
}

// How far two drawings of the same ink agree: the coverage both share over
// the coverage either has (1 for the same ink, 0 for none shared); 1 when
// neither has any.
inline double InkOverlap(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double shared = 0, either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    shared += std::min(a[i], b[i]);
    either += std::max(a[i], b[i]);
  }
  return either == 0 ? 1.0 : shared / either;
}

// The smooth icon of `look` at `side` pixels on a transparent background:
// its coverage.
inline std::vector<std::uint8_t> SmoothCoverage(PreviewOptions look, int side) {
  look.render = RenderMode::kSmooth;
  look.transparent = true;
  std::vector<AlphaPlane> alpha;
  const int sizes[] = {side};
  ComposeIcons(InstalledFonts(), look, sizes, &alpha);
  return alpha[0];
}

inline std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace tolvane::testing
