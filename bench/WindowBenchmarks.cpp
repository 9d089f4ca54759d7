// The window on the offscreen platform: start-up to the first painted window
// (in a fresh process), a refresh from a click to repainted previews, painting
// the visible palette, paging through the palette, and resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "ui/TCategoryButtons.h"
#include "ui/TImage.h"
#include "ui/UTolvaneMain.h"

namespace {

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Child side of the start-up benchmark: the program's own start-up, then one
// full paint of the window; prints milliseconds since `startedAt` and the
// resident memory at that moment.
int ColdStartProbe(int argc, char** argv, std::int64_t startedAt) {
  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  TForm1 form;
  form.show();
  QCoreApplication::processEvents();
  const QImage painted = form.grab().toImage();
  const double ms = double(NowNanoseconds() - startedAt) / 1e6;
  std::printf("%.3f %ld %d\n", ms, ResidentKilobytes(), painted.width());
  return 0;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  double ms = 0, rssMb = 0;
  for (auto _ : state) {
    const QString command = QString("\"%1\" --cold-start-probe %2")
                                .arg(QCoreApplication::applicationFilePath())
                                .arg(NowNanoseconds());
    FILE* child = popen(command.toLocal8Bit().constData(), "r");
    long rss = 0;
    int width = 0;
    if (!child || std::fscanf(child, "%lf %ld %d", &ms, &rss, &width) != 3) state.SkipWithError("probe failed");
    if (child) pclose(child);
    state.SetIterationTime(ms / 1000.0);
    rssMb = double(rss) / 1024.0;
  }
  state.counters["rss_MB"] = rssMb;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

class WindowFixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    form = std::make_unique<TForm1>();
    form->show();
    QCoreApplication::processEvents();
    palette = form->findChild<TCategoryButtons*>("CategoryButtons1");
    previews = {form->findChild<TImage*>("im48"), form->findChild<TImage*>("im32"),
                form->findChild<TImage*>("im16")};
  }
  void TearDown(const benchmark::State&) override { form.reset(); }

  std::unique_ptr<TForm1> form;
  TCategoryButtons* palette = nullptr;
  std::array<TImage*, 3> previews{};
};

BENCHMARK_DEFINE_F(WindowFixture, RefreshFromClick)(benchmark::State& state) {
  TButtonCategory* category = palette->Category(47);
  int next = 0;
  for (auto _ : state) {
    const QPoint at = palette->ItemRect(category->Items[next].get()).center();
    QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, at);
    for (TImage* image : previews) image->repaint();
    next = (next + 1) % 4;  // the top row: always in view
  }
}
BENCHMARK_REGISTER_F(WindowFixture, RefreshFromClick)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(WindowFixture, PaintVisiblePalette)(benchmark::State& state) {
  for (auto _ : state) palette->viewport()->repaint();
}
BENCHMARK_REGISTER_F(WindowFixture, PaintVisiblePalette)->Unit(benchmark::kMillisecond);

// Page Down from U+2100 to the end, each page a key press and a repaint of the
// palette and the previews; the slowest page is what a user would notice. The
// first pass meets every glyph for the first time (Qt's font fallback and the
// rasteriser's fallback faces open then); later passes show the steady state.
BENCHMARK_DEFINE_F(WindowFixture, PageThroughPalette)(benchmark::State& state) {
  double slowestFirstPassMs = 0, slowestLaterMs = 0;
  int pages = 0, pass = 0;
  for (auto _ : state) {
    palette->SetSelectedItem(palette->Category(0)->Items.front().get());
    palette->ScrollIntoView(palette->Category(0)->Items.front().get());
    double& slowest = pass++ == 0 ? slowestFirstPassMs : slowestLaterMs;
    pages = 0;
    for (TButtonItem* last = nullptr; palette->SelectedButton() != last || !last;) {
      last = palette->SelectedButton();
      const std::int64_t start = NowNanoseconds();
      QTest::keyClick(palette, Qt::Key_PageDown);
      palette->viewport()->repaint();
      for (TImage* image : previews) image->repaint();
      slowest = std::max(slowest, double(NowNanoseconds() - start) / 1e6);
      ++pages;
    }
  }
  state.counters["pages"] = pages;
  state.counters["slowest_first_pass_ms"] = slowestFirstPassMs;
  state.counters["slowest_later_ms"] = slowestLaterMs;
}
BENCHMARK_REGISTER_F(WindowFixture, PageThroughPalette)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A home of its own, so the window's output folder lands in a temporary place.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::strcmp(argv[1], "--cold-start-probe") == 0)
    return ColdStartProbe(argc, argv, std::stoll(argv[2]));

  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
