// The window on the offscreen platform: start-up to the first painted window
// (in a fresh process), a refresh from a click to repainted previews, painting
// the visible palette, paging through the palette, the first pass over the
// palette by key and by page at a person's pace (each in a fresh process),
// searching by name, and resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "ui/CaptionFontWarmer.h"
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

// Runs the event loop, idle work included, until `clock` reaches `dueMs`.
void RunEventsUntil(const QElapsedTimer& clock, double dueMs) {
  const int wait = int(dueMs - double(clock.nsecsElapsed()) / 1e6);
  if (wait <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Child side of the first-pass benchmarks: the window as the program starts
// it, then one press of `key` every `kPaceMs` (a held key's auto-repeat) from
// U+2100 to the end of the palette, the event loop running in between as it
// does for a person. A press's wait is how late it is handled (the idle work
// in progress finishes first) plus the handling itself: the key with the
// previews' recomposition, the palette's repaint and the previews' repaint.
// The palette's repaint is reported apart: it is what Qt's caption fonts
// cost, without the glyph rasteriser's own first visits. Prints the number
// of presses, the worst wait, the worst handling, the worst palette repaint
// and the worst lateness, in milliseconds, and the code point selected by
// the press that waited longest.
constexpr double kPaceMs = 33.0;

int FirstPassProbe(int argc, char** argv, Qt::Key key, bool warm) {
  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  TForm1 form;
  if (!warm) form.findChild<tolvane::CaptionFontWarmer*>()->Stop();
  form.show();
  QCoreApplication::processEvents();
  auto* palette = form.findChild<TCategoryButtons*>("CategoryButtons1");
  const std::array<TImage*, 3> previews = {form.findChild<TImage*>("im48"), form.findChild<TImage*>("im32"),
                                           form.findChild<TImage*>("im16")};
  palette->SetSelectedItem(palette->Category(0)->Items.front().get());
  palette->ScrollIntoView(palette->Category(0)->Items.front().get());
  palette->setFocus();

  QElapsedTimer clock;
  clock.start();
  double worstWait = 0, worstHandling = 0, worstPalette = 0, worstLate = 0;
  int presses = 0;
  uint worstAt = 0;
  for (TButtonItem* last = nullptr; palette->SelectedButton() != last || !last; ++presses) {
    last = palette->SelectedButton();
    const double due = presses * kPaceMs;
    RunEventsUntil(clock, due);
    const double start = double(clock.nsecsElapsed()) / 1e6;
    QTest::keyClick(palette, key);  // the selection moves and the previews are recomposed
    const double keyed = double(clock.nsecsElapsed()) / 1e6;
    palette->viewport()->repaint();
    const double painted = double(clock.nsecsElapsed()) / 1e6;
    for (TImage* image : previews) image->repaint();
    const double end = double(clock.nsecsElapsed()) / 1e6;
    worstHandling = std::max(worstHandling, end - start);
    worstPalette = std::max(worstPalette, painted - keyed);
    worstLate = std::max(worstLate, start - due);
    if (end - due > worstWait) {
      worstWait = end - due;
      worstAt = palette->SelectedButton() ? palette->SelectedButton()->Caption.at(0).unicode() : 0;
    }
  }
  std::printf("%d %.3f %.3f %.3f %.3f %X\n", presses, worstWait, worstHandling, worstPalette, worstLate, worstAt);
  return 0;
}

// Parent side: args are the walk (0 by key, 1 by page) and whether the idle
// warming of the caption fonts runs (1) or is stopped (0), its peer.
void BM_FirstPass(benchmark::State& state) {
  const bool byPage = state.range(0) == 1;
  const bool warm = state.range(1) == 1;
  for (auto _ : state) {
    const QString command = QString("\"%1\" --first-pass-probe %2 %3")
                                .arg(QCoreApplication::applicationFilePath())
                                .arg(byPage ? "pages" : "keys")
                                .arg(warm ? "warm" : "cold");
    FILE* child = popen(command.toLocal8Bit().constData(), "r");
    int presses = 0;
    unsigned worstAt = 0;
    double worstWait = 0, worstHandling = 0, worstPalette = 0, worstLate = 0;
    if (!child || std::fscanf(child, "%d %lf %lf %lf %lf %X", &presses, &worstWait, &worstHandling, &worstPalette,
                              &worstLate, &worstAt) != 6)
      state.SkipWithError("probe failed");
    if (child) pclose(child);
    state.SetIterationTime(worstWait / 1000.0);
    state.counters["presses"] = presses;
    state.counters["worst_wait_ms"] = worstWait;
    state.counters["worst_handling_ms"] = worstHandling;
    state.counters["worst_palette_paint_ms"] = worstPalette;
    state.counters["worst_late_ms"] = worstLate;
    state.SetLabel(QString::asprintf("worst wait at U+%04X", worstAt).toStdString());
  }
}
BENCHMARK(BM_FirstPass)
    ->ArgNames({"by_page", "warm"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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

// Ctrl+F, then a name typed a letter at a time: each keystroke until its
// results are listed and painted. The slowest keystroke is reported apart.
BENCHMARK_DEFINE_F(WindowFixture, SearchPerKeystroke)(benchmark::State& state) {
  QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
  auto* field = form->findChild<QLineEdit*>("SymbolSearchField");
  auto* results = form->findChild<QListView*>("SymbolSearchResults");
  double slowestMs = 0;
  for (auto _ : state) {
    for (const char* name : {"arrow", "snowman", "alarm clock"}) {
      field->clear();
      for (const char* c = name; *c; ++c) {
        const std::int64_t start = NowNanoseconds();
        QTest::keyClick(field, *c);
        results->viewport()->repaint();
        slowestMs = std::max(slowestMs, double(NowNanoseconds() - start) / 1e6);
      }
    }
  }
  state.counters["keystrokes_per_iteration"] = 5 + 7 + 11;
  state.counters["slowest_keystroke_ms"] = slowestMs;
}
BENCHMARK_REGISTER_F(WindowFixture, SearchPerKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A home of its own, so the window's output folder lands in a temporary place.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::strcmp(argv[1], "--cold-start-probe") == 0)
    return ColdStartProbe(argc, argv, std::stoll(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--first-pass-probe") == 0)
    return FirstPassProbe(argc, argv, std::strcmp(argv[2], "pages") == 0 ? Qt::Key_PageDown : Qt::Key_Right,
                          std::strcmp(argv[3], "warm") == 0);

  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
