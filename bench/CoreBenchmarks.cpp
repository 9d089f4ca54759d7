// Speed of the refresh path and the writers, the whole-palette batch of the
// headless command, and how many palette characters the installed fonts draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "tests/support/TestFonts.h"
#include "export/BmpWriter.h"
#include "export/IcoWriter.h"
#include "export/PngWriter.h"
#include "export/TransparencyKey.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/PreviewComposer.h"
#include "palette/SymbolRanges.h"
#include "tests/support/ReferenceRendering.h"

namespace {

using namespace tolvane;

void BM_RenderGlyph(benchmark::State& state) {
  Bitmap24 canvas(kCanvasSide, kCanvasSide);
  GlyphBounds bounds;
  for (auto _ : state) {
    RenderGlyph(canvas, 0x23F0, bounds, 0x000000, 0xFFFFFF, state.range(0) != 0);
    benchmark::DoNotOptimize(bounds);
  }
}
BENCHMARK(BM_RenderGlyph)->ArgName("bold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Refresh(benchmark::State& state) {
  PreviewOptions options;
  options.transparent = true;
  for (auto _ : state) benchmark::DoNotOptimize(ComposePreview(InstalledFonts(), options));
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

// Refreshes of glyphs that take the longer paths: moved onto the canvas
// (U+2840), scaled to fit (U+27F6), synthetic bold (U+3042), a 16 px icon
// whose sampling positions move to find a hairline (U+23BD, uncentred).
void BM_RefreshHardCases(benchmark::State& state) {
  PreviewOptions options;
  options.character = char16_t(state.range(0));
  options.bold = state.range(1) != 0;
  options.center = state.range(2) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(ComposePreview(InstalledFonts(), options));
}
BENCHMARK(BM_RefreshHardCases)
    ->ArgNames({"char", "bold", "center"})
    ->Args({0x2840, 0, 1})
    ->Args({0x27F6, 0, 1})
    ->Args({0x3042, 1, 1})
    ->Args({0x23BD, 0, 0})
    ->Unit(benchmark::kMicrosecond);

// One refresh in each render mode, side by side: the three icons of U+23F0,
// regular and bold (the clock's face is white a bold icon keeps by drawing
// the regular one too), and of a synthetic bold, U+3042, on a transparent
// background. The counter is the time per icon.
void BM_RefreshByMode(benchmark::State& state) {
  PreviewOptions options;
  options.transparent = true;
  options.render = RenderMode(state.range(0));
  options.character = char16_t(state.range(1));
  options.bold = state.range(2) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(ComposePreview(InstalledFonts(), options));
  state.SetLabel(std::string(RenderModeName(options.render)));
  state.counters["per_icon"] = benchmark::Counter(3, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshByMode)
    ->ArgNames({"mode", "char", "bold"})
    ->ArgsProduct({{int(RenderMode::kSample), int(RenderMode::kCrisp), int(RenderMode::kSmooth), int(RenderMode::kAuto)},
                   {0x23F0},
                   {0, 1}})
    ->ArgsProduct({{int(RenderMode::kSample), int(RenderMode::kCrisp), int(RenderMode::kSmooth), int(RenderMode::kAuto)},
                   {0x3042},
                   {1}})
    ->Unit(benchmark::kMicrosecond);

Bitmap24 Preview48() {
  PreviewOptions options;
  options.transparent = true;
  return ComposePreview(InstalledFonts(), options).images[0];
}

void BM_WriteIco48(benchmark::State& state) {
  const Bitmap24 image = Preview48();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeIco(ApplyTransparencyKey(image, kTransColor)));
}
BENCHMARK(BM_WriteIco48)->Unit(benchmark::kMicrosecond);

void BM_WriteBmp48(benchmark::State& state) {
  const Bitmap24 image = Preview48();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(image));
}
BENCHMARK(BM_WriteBmp48)->Unit(benchmark::kMicrosecond);

void BM_WritePng48(benchmark::State& state) {
  const Bitmap24 image = Preview48();
  for (auto _ : state) benchmark::DoNotOptimize(EncodePng(ApplyTransparencyKey(image, kTransColor)));
}
BENCHMARK(BM_WritePng48)->Unit(benchmark::kMicrosecond);

// A smoothed icon of U+2603 in the fewest colours, at each default size, on
// white (grey) and transparent (grey with alpha): the writer alone, without
// the batch's file system time; the counter is the file's bytes.
void BM_WritePngFewest(benchmark::State& state) {
  PreviewOptions options;
  options.character = 0x2603;
  options.render = RenderMode::kSmooth;
  options.transparent = state.range(1) != 0;
  const std::vector<int> sizes = {int(state.range(0))};
  std::vector<AlphaPlane> alpha;
  const std::vector<Bitmap24> drawn = ComposeIcons(InstalledFonts(), options, sizes, &alpha);
  const Bitmap32 image = WithAlphaOrKey(drawn.at(0), alpha.at(0), kTransColor);
  const PngDeflate deflate = alpha[0].empty() ? PngDeflate::kLevel7 : PngDeflate::kRuns;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Bytes png = EncodePng(image, deflate, PngColours::kFewest);
    bytes = png.size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WritePngFewest)->ArgNames({"side", "transparent"})->ArgsProduct({{16, 32, 48}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The headless command over the whole palette as PNG, fsyncs included.
void BM_CliAllCharactersPng(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tolvane-bench-batch";
  const std::string command =
      std::string(TOLVANE_CLI_PATH) + " --out " + folder.string() + " 2100-33FF > /dev/null";
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    if (std::system(command.c_str()) != 0) state.SkipWithError("tolvane-cli failed");
  }
  std::filesystem::remove_all(folder);
  state.counters["characters"] = kSymbolCount;
}
BENCHMARK(BM_CliAllCharactersPng)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The CPU time (user and system) of the children waited for so far, seconds.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The user CPU time of the children waited for so far, seconds: the part of
// a batch that is the command's own work rather than the file system's.
double ChildrenUserSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
}

std::uintmax_t FileBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// The whole-palette batch in each render mode, side by side, PNG files on the
// default white background and transparent; the counters are the time per
// file, the command's CPU time and the files' bytes, to set the outline
// modes beside the sampled one.
void BM_CliAllCharactersByMode(benchmark::State& state) {
  const RenderMode mode = RenderMode(state.range(0));
  const bool transparent = state.range(1) != 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tolvane-bench-modes";
  const std::string command = std::string(TOLVANE_CLI_PATH) + " --quiet" + (transparent ? " --transparent" : "") +
                              " --render=" + std::string(RenderModeName(mode)) + " --out " + folder.string() +
                              " 2100-33FF";
  double cpu = 0;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    const double before = ChildrenCpuSeconds();
    if (std::system(command.c_str()) != 0) state.SkipWithError("tolvane-cli failed");
    cpu += ChildrenCpuSeconds() - before;
    bytes = FileBytes(folder);
  }
  std::filesystem::remove_all(folder);
  state.SetLabel(std::string(RenderModeName(mode)) + (transparent ? " transparent" : " on white"));
  state.counters["per_file"] = benchmark::Counter(3.0 * kSymbolCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CliAllCharactersByMode)
    ->ArgNames({"mode", "transparent"})
    ->ArgsProduct({benchmark::CreateDenseRange(int(RenderMode::kSample), int(RenderMode::kSmooth), 1), {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The whole-palette PNG batch smoothed beside the same batch sampled, on
// white and transparent, the two commands taking turns in each iteration:
// the smoothed files' bytes and CPU time (user, and user with system) set
// against the sampled ones' as ratios, which the smoothed files should keep
// at 1 or below. Times are each command's least over the iterations: other
// work on the machine only ever adds to them.
void BM_PngSmoothBesideSample(benchmark::State& state) {
  const bool transparent = state.range(0) != 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tolvane-bench-png-modes";
  struct Run {
    RenderMode mode;
    std::uintmax_t bytes = 0;
    double user = 1e9, cpu = 1e9;
  };
  Run runs[] = {{RenderMode::kSample}, {RenderMode::kSmooth}};
  for (auto _ : state)
    for (Run& run : runs) {
      const std::string command = std::string(TOLVANE_CLI_PATH) + " --quiet --format=png" +
                                  (transparent ? " --transparent" : "") + " --render=" +
                                  std::string(RenderModeName(run.mode)) + " --out " + folder.string() + " 2100-33FF";
      std::filesystem::remove_all(folder);
      const double user = ChildrenUserSeconds(), cpu = ChildrenCpuSeconds();
      if (std::system(command.c_str()) != 0) state.SkipWithError("tolvane-cli failed");
      run.user = std::min(run.user, ChildrenUserSeconds() - user);
      run.cpu = std::min(run.cpu, ChildrenCpuSeconds() - cpu);
      run.bytes = FileBytes(folder);
    }
  std::filesystem::remove_all(folder);
  const Run& sample = runs[0];
  const Run& smooth = runs[1];
  state.SetLabel(transparent ? "transparent" : "on white");
  state.counters["sample_bytes"] = double(sample.bytes);
  state.counters["smooth_bytes"] = double(smooth.bytes);
  state.counters["bytes_ratio"] = double(smooth.bytes) / double(sample.bytes);
  state.counters["sample_user_s"] = sample.user;
  state.counters["smooth_user_s"] = smooth.user;
  state.counters["user_ratio"] = smooth.user / sample.user;
  state.counters["sample_cpu_s"] = sample.cpu;
  state.counters["smooth_cpu_s"] = smooth.cpu;
  state.counters["cpu_ratio"] = smooth.cpu / sample.cpu;
}
BENCHMARK(BM_PngSmoothBesideSample)
    ->ArgName("transparent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Assigned palette characters that some installed face draws with a real glyph
// (a blank character known to a face counts; the missing-glyph box does not).
void BM_GlyphCoverage(benchmark::State& state) {
  int covered = 0, assigned = 0;
  for (auto _ : state) {
    covered = assigned = 0;
    ForEachPaletteCharacter([&](char32_t c) {
      if (!IsAssignedSymbol(c)) return;
      ++assigned;
      covered += InstalledFonts().resolve(c, state.range(0) != 0).source != GlyphSource::kMissing;
    });
  }
  state.counters["covered"] = covered;
  state.counters["assigned"] = assigned;
}
BENCHMARK(BM_GlyphCoverage)->ArgName("bold")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
