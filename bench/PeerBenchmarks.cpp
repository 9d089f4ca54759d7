// The headless command against its peers, measured side by side in one run so
// that the machine's drift cancels out:
// - one icon set from a fresh process against the floor program (FreeType on
//   the primary font file, zlib, three PNG files flushed to disk);
// - the whole palette against the floor batch program (the same on two
//   threads, one syncfs() a group of characters), and the command's peak
//   memory for the whole palette at every size;
// - the whole palette per character against Pillow drawing 64 characters its
//   font has, in one process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "palette/SymbolRanges.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The character of the one-set comparison: one the primary face draws, so the
// floor program draws the same glyph.
constexpr const char* kOneSetCharacter = "3042";
constexpr const char* kPillowFirst = "3041";
constexpr int kPillowCount = 64;

std::string PrimaryFontFile() {
  FcInit();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// Runs a program to its end with its output discarded or captured; returns
// the seconds it took, and its resource use in `usage` if asked.
double Run(const std::vector<std::string>& arguments, std::string* output = nullptr, rusage* usage = nullptr) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + arguments[0]);
  close(pipe[1]);
  char buffer[4096];
  std::string text;
  for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  int status = 0;
  rusage used{};
  wait4(pid, &status, 0, &used);
  if (usage) *usage = used;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(pipe[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(arguments[0] + " failed");
  if (output) *output = text;
  return seconds;
}

fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void BM_OneSetAgainstFloor(benchmark::State& state) {
  const std::string font = PrimaryFontFile();
  double ours = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path a = FreshFolder("tolvane-bench-one"), b = FreshFolder("tolvane-bench-floor");
    state.ResumeTiming();
    try {
      ours += Run({TOLVANE_CLI_PATH, "-q", "--out", a.string(), kOneSetCharacter});
      floor += Run({TOLVANE_FLOOR_PATH, font, kOneSetCharacter, b.string()});
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  const double n = double(state.iterations());
  state.counters["tolvane_ms"] = 1000 * ours / n;
  state.counters["floor_ms"] = 1000 * floor / n;
  state.counters["ratio"] = ours / floor;  // target: at most 1.3
}
BENCHMARK(BM_OneSetAgainstFloor)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

double PillowPerCharacter(const std::string& font, bool durable) {
  const fs::path folder = FreshFolder("tolvane-bench-pillow");
  std::vector<std::string> command = {TOLVANE_PYTHON, TOLVANE_PILLOW_SCRIPT};
  if (durable) command.push_back("--durable");
  command.insert(command.end(), {font, folder.string(), kPillowFirst, std::to_string(kPillowCount)});
  std::string perCharacter;
  Run(command, &perCharacter);
  return std::stod(perCharacter);
}

// Pillow both as a plain script writes (files left to the page cache) and
// flushing each file, as the command does.
void BM_BatchAgainstPillow(benchmark::State& state) {
  const std::string font = PrimaryFontFile();
  double ours = 0, plain = 0, durable = 0;
  for (auto _ : state) {
    const fs::path folder = FreshFolder("tolvane-bench-batch");
    try {
      ours += Run({TOLVANE_CLI_PATH, "-q", "--out", folder.string(), "2100-33FF"}) / tolvane::kSymbolCount;
      plain += PillowPerCharacter(font, false);
      durable += PillowPerCharacter(font, true);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  const double n = double(state.iterations());
  state.counters["tolvane_ms_per_char"] = 1000 * ours / n;
  state.counters["pillow_ms_per_char"] = 1000 * plain / n;
  state.counters["pillow_durable_ms_per_char"] = 1000 * durable / n;
  state.counters["times_faster"] = plain / ours;  // target: at least 20
  state.counters["times_faster_durable"] = durable / ours;
}
BENCHMARK(BM_BatchAgainstPillow)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The palette as the floor batch program takes it: one FIRST-LAST a range.
std::vector<std::string> PaletteRanges() {
  std::vector<std::string> ranges;
  for (const tolvane::SymbolRange& range : tolvane::kSymbolRanges) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", range.firstBlock * 16, range.lastBlock * 16 + range.perBlock - 1);
    ranges.push_back(text);
  }
  return ranges;
}

// The whole palette as 48, 32 and 16 pixel PNG files, the command against the
// floor batch, alternating in one run.
void BM_BatchAgainstFloor(benchmark::State& state) {
  const std::string font = PrimaryFontFile();
  std::vector<std::string> floorCommand = {TOLVANE_FLOOR_BATCH_PATH, font, ""};
  for (const std::string& range : PaletteRanges()) floorCommand.push_back(range);
  double ours = 0, floor = 0;
  for (auto _ : state) {
    const fs::path a = FreshFolder("tolvane-bench-batch"), b = FreshFolder("tolvane-bench-floor-batch");
    floorCommand[2] = b.string();
    try {
      ours += Run({TOLVANE_CLI_PATH, "-q", "--out", a.string(), "2100-33FF"});
      floor += Run(floorCommand);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  const double n = double(state.iterations());
  state.counters["tolvane_ms_per_char"] = 1000 * ours / n / tolvane::kSymbolCount;
  state.counters["floor_ms_per_char"] = 1000 * floor / n / tolvane::kSymbolCount;
  state.counters["ratio"] = ours / floor;  // target: at most 1.25
}
BENCHMARK(BM_BatchAgainstFloor)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The command's peak resident memory for the whole palette at all seven sizes.
void BM_BatchPeakMemory(benchmark::State& state) {
  long peakKilobytes = 0;
  for (auto _ : state) {
    const fs::path folder = FreshFolder("tolvane-bench-memory");
    rusage usage{};
    try {
      Run({TOLVANE_CLI_PATH, "-q", "--sizes=16,24,32,48,64,128,256", "--out", folder.string(), "2100-33FF"}, nullptr,
          &usage);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
    peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
  }
  state.counters["peak_MB"] = double(peakKilobytes) / 1024;  // target: at most 64
}
BENCHMARK(BM_BatchPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
