// The icon sets against today's three PNG files, each timed in the same run:
//  - one symbol's web (and desktop) set as a fresh process against one set
//    of three PNGs as a fresh process (goal for the web set: at most 2x);
//  - the whole palette's web sets in one process, per symbol, against one
//    set of three PNGs as a fresh process (goal: at most 8x), and, for
//    scale, against the three PNGs per symbol of a whole-palette batch.
// Every run writes its files (fsyncs included) into a fresh folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

constexpr const char* kSymbol = "2603";

// Arg 0: web set, 1: desktop set; each iteration runs the set and the three
// PNGs once, alternately, so both see the same machine.
void BM_FreshProcessSetAgainstThreePngs(benchmark::State& state) {
  const std::string kit = state.range(0) == 0 ? "web" : "desktop";
  double set = 0, pngs = 0;
  for (auto _ : state) {
    const double a = Seconds(std::string("--kit=") + kit + " " + kSymbol);
    const double b = Seconds(kSymbol);
    if (a < 0 || b < 0) state.SkipWithError("tolvane-cli failed");
    set += a;
    pngs += b;
  }
  std::filesystem::remove_all(kFolder);
  const double runs = double(state.iterations());
  state.SetLabel(kit + " set vs three PNGs, fresh processes");
  state.counters["set_ms"] = 1000 * set / runs;
  state.counters["three_png_ms"] = 1000 * pngs / runs;
  state.counters["ratio"] = set / pngs;
}
BENCHMARK(BM_FreshProcessSetAgainstThreePngs)
    ->ArgName("desktop")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PaletteWebSetsPerSymbol(benchmark::State& state) {
  constexpr int kFreshRuns = 10;
  double sets = 0, batch = 0, fresh = 0;
  for (auto _ : state) {
    sets = Seconds("--kit=web 2100-33FF");
    batch = Seconds("2100-33FF");
    for (int i = 0; i < kFreshRuns; ++i) fresh += Seconds(kSymbol);
    if (sets < 0 || batch < 0 || fresh < 0) state.SkipWithError("tolvane-cli failed");
  }
  std::filesystem::remove_all(kFolder);
  const double perSymbol = sets / tolvane::kSymbolCount;
  const double freshSet = fresh / kFreshRuns;
  const double batchPerSymbol = batch / tolvane::kSymbolCount;
  state.SetLabel("whole palette, one process");
  state.counters["web_set_per_symbol_ms"] = 1000 * perSymbol;
  state.counters["three_png_fresh_ms"] = 1000 * freshSet;
  state.counters["ratio_to_fresh"] = perSymbol / freshSet;
  state.counters["three_png_in_batch_ms"] = 1000 * batchPerSymbol;
  state.counters["ratio_to_batch"] = perSymbol / batchPerSymbol;
}
BENCHMARK(BM_PaletteWebSetsPerSymbol)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
