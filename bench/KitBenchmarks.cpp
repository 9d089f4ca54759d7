// The icon sets against today's three PNG files, each timed in the same run:
//  - one symbol's web (and desktop) set as a fresh process against one set
//    of three PNGs as a fresh process (goal for the web set: at most 2x);
//  - the whole palette's web sets in one process, per symbol, against one
//    set of three PNGs as a fresh process (goal: at most 8x), and, for
//    scale, against the three PNGs per symbol of a whole-palette batch;
//    with the CPU time per symbol of the sets and the flush requests the
//    disk under the folder completed meanwhile (goal: at most 500; other
//    programs' flushes count too, so it is an upper bound; the batch's are
//    counted beside them).
//    CPU goal: at most half of what the sets cost before they were drawn
//    into kept buffers (cad49f8). The old program is not in the tree, so the
//    goal is a ratio to the three-PNG batch's CPU per symbol, taken in the
//    same run: cad49f8's sets took kOldCpuRatio times the batch's CPU per
//    symbol (22-29 ms against 0.7-0.8 ms, measured side by side on the
//    two-core build machine), so cpu_ratio_to_batch must stay at or below
//    goal_cpu_ratio, half of that.
//  - the first web set drawn from a user's font file in a fresh process
//    against the same set from the standard fonts (goal: at most 1.3x).
// Every run writes its files (fsyncs included) into a fresh folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "palette/SymbolRanges.h"

namespace {

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolvane-bench-kits";

// Seconds the command takes, from a fresh folder; negative when it fails.
double Seconds(const std::string& arguments) {
  std::filesystem::remove_all(kFolder);
  const std::string command = std::string(TOLVANE_CLI_PATH) + " --quiet --out " + kFolder.string() + " " + arguments;
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  return status == 0 ? taken.count() : -1;
}

// CPU seconds the finished child processes have taken so far.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Flush requests the disk holding the temporary folder has completed: the
// 16th statistic of its line in /proc/diskstats, after the device's number
// and name (the 15th is the time spent discarding); -1 where it is not told.
long DiskFlushes() {
  constexpr int kFlushesCompleted = 16;
  struct stat folder;
  if (stat(std::filesystem::temp_directory_path().c_str(), &folder) != 0) return -1;
  std::ifstream stats("/proc/diskstats");
  std::string line;
  while (std::getline(stats, line)) {
    std::istringstream fields(line);
    unsigned major = 0, minor = 0;
    std::string name, value;
    fields >> major >> minor >> name;
    if (major != ::major(folder.st_dev) || minor != ::minor(folder.st_dev)) continue;
    for (int statistic = 1; statistic <= kFlushesCompleted && fields >> value; ++statistic)
      if (statistic == kFlushesCompleted) return std::stol(value);
  }
  return -1;
}

constexpr const char* kSymbol = "2603";

// The whole palette's web sets' CPU per symbol over the three-PNG batch's, for
// cad49f8, and the goal: half of it.
constexpr double kOldCpuRatio = 32;
constexpr double kGoalCpuRatio = kOldCpuRatio / 2;
constexpr long kGoalFlushes = 500;

// Runs the command with `first`'s arguments and with `second`'s once an
// iteration, alternately, so both see the same machine; sets each one's mean
// time in milliseconds as a counter and their ratio.
void Alternately(benchmark::State& state, const std::pair<std::string, std::string>& first,
                 const std::pair<std::string, std::string>& second, const std::string& label) {
  double a = 0, b = 0;
  for (auto _ : state) {
    const double one = Seconds(first.second);
    const double two = Seconds(second.second);
    if (one < 0 || two < 0) state.SkipWithError("tolvane-cli failed");
    a += one;
    b += two;
  }
  std::filesystem::remove_all(kFolder);
  const double runs = double(state.iterations());
  state.SetLabel(label);
  state.counters[first.first] = 1000 * a / runs;
  state.counters[second.first] = 1000 * b / runs;
  state.counters["ratio"] = a / b;
}

// Arg 0: web set, 1: desktop set, against the three PNGs.
void BM_FreshProcessSetAgainstThreePngs(benchmark::State& state) {
  const std::string kit = state.range(0) == 0 ? "web" : "desktop";
  Alternately(state, {"set_ms", "--kit=" + kit + " " + kSymbol}, {"three_png_ms", kSymbol},
              kit + " set vs three PNGs, fresh processes");
}
// Arg 0: the snowman from DejaVu Sans Bold's file; 1: Material Icons' home
// icon from its file. Each against the snowman's set from the standard fonts.
void BM_FreshProcessSetFromAFontFile(benchmark::State& state) {
  const std::string chosen = state.range(0) == 0
      ? "--font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 2603"
      : "--font=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf E88A";
  Alternately(state, {"file_ms", "--kit=web " + chosen}, {"standard_ms", std::string("--kit=web ") + kSymbol},
              "web set from a font file vs from the standard fonts, fresh processes");
}
// The grinning face's web set in colour, from the emoji font's bitmaps,
// against the same set in one colour. The goal: at most twice.
void BM_FreshProcessColourSetAgainstMonochrome(benchmark::State& state) {
  Alternately(state, {"colour_ms", "--kit=web --color=on 1F600"}, {"monochrome_ms", "--kit=web --color=off 1F600"},
              "colour web set from a bitmap emoji vs the one-colour set, fresh processes (goal: ratio <= 2)");
}
BENCHMARK(BM_FreshProcessColourSetAgainstMonochrome)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_FreshProcessSetFromAFontFile)
    ->ArgName("icon_font")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_FreshProcessSetAgainstThreePngs)
    ->ArgName("desktop")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PaletteWebSetsPerSymbol(benchmark::State& state) {
  constexpr int kFreshRuns = 10;
  double sets = 0, batch = 0, fresh = 0, setsCpu = 0, batchCpu = 0;
  long flushes = 0, batchFlushes = 0;
  // Flush requests the disk completed since `before`; -1 where not told.
  auto flushesDuring = [](long before) { return before < 0 ? -1 : DiskFlushes() - before; };
  for (auto _ : state) {
    double cpu = ChildCpuSeconds();
    long flushed = DiskFlushes();
    sets = Seconds("--kit=web 2100-33FF");
    setsCpu = ChildCpuSeconds() - cpu;
    flushes = flushesDuring(flushed);
    cpu = ChildCpuSeconds();
    flushed = DiskFlushes();
    batch = Seconds("2100-33FF");
    batchCpu = ChildCpuSeconds() - cpu;
    batchFlushes = flushesDuring(flushed);
    for (int i = 0; i < kFreshRuns; ++i) fresh += Seconds(kSymbol);
    if (sets < 0 || batch < 0 || fresh < 0) state.SkipWithError("tolvane-cli failed");
  }
  std::filesystem::remove_all(kFolder);
  const double perSymbol = sets / tolvane::kSymbolCount;
  const double freshSet = fresh / kFreshRuns;
  const double batchPerSymbol = batch / tolvane::kSymbolCount;
  const double cpuRatio = setsCpu / batchCpu;
  const bool met = cpuRatio <= kGoalCpuRatio && flushes >= 0 && flushes <= kGoalFlushes;
  state.SetLabel(std::string("whole palette, one process; goal cpu_ratio_to_batch <= ") +
                 std::to_string(int(kGoalCpuRatio)) + ", web_sets_disk_flushes <= " + std::to_string(kGoalFlushes) +
                 (met ? ": met" : ": NOT met"));
  state.counters["web_set_per_symbol_ms"] = 1000 * perSymbol;
  state.counters["three_png_fresh_ms"] = 1000 * freshSet;
  state.counters["ratio_to_fresh"] = perSymbol / freshSet;
  state.counters["three_png_in_batch_ms"] = 1000 * batchPerSymbol;
  state.counters["ratio_to_batch"] = perSymbol / batchPerSymbol;
  state.counters["web_set_cpu_per_symbol_ms"] = 1000 * setsCpu / tolvane::kSymbolCount;
  state.counters["three_png_batch_cpu_per_symbol_ms"] = 1000 * batchCpu / tolvane::kSymbolCount;
  state.counters["cpu_ratio_to_batch"] = cpuRatio;
  state.counters["goal_cpu_ratio"] = kGoalCpuRatio;
  state.counters["web_sets_disk_flushes"] = double(flushes);
  state.counters["batch_disk_flushes"] = double(batchFlushes);
}
BENCHMARK(BM_PaletteWebSetsPerSymbol)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
