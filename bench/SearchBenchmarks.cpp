// The search index: building it, and one keystroke's search as a query is
// typed, in English and Japanese, with every match kept as the window does.
// Goal: a keystroke at most 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "search/SymbolIndex.h"

namespace {

const tolvane::SymbolIndex& Index() {
  static const tolvane::SymbolIndex index;
  return index;
}

// Each query as typed, one character more a keystroke (UTF-8 aware).
std::vector<std::string> Keystrokes(const std::string& query) {
  std::vector<std::string> typed;
  for (std::size_t i = 1; i <= query.size(); ++i)
    if (i == query.size() || (static_cast<unsigned char>(query[i]) & 0xC0) != 0x80) typed.push_back(query.substr(0, i));
  return typed;
}

void BuildIndex(benchmark::State& state) {
  for (auto _ : state) {
    tolvane::SymbolIndex index;
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond);

void SearchPerKeystroke(benchmark::State& state, const std::string& query) {
  const std::vector<std::string> typed = Keystrokes(query);
  Index();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Index().Find(typed[next]));
    next = (next + 1) % typed.size();
  }
}
BENCHMARK_CAPTURE(SearchPerKeystroke, english, std::string("right arrow"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, japanese, std::string("雪だるま"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, katakana, std::string("キロメートル"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, single_letter, std::string("e"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, code, std::string("&#x2603;"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
