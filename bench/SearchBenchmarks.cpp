// The search index: building it, and one keystroke's search as a query is
// typed, in English and Japanese, kana and romaji, with every match kept as
// the window does; and whole pastes up to 128 KiB.
// Goals: a keystroke at most 16 ms (one frame); any query under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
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
BENCHMARK_CAPTURE(SearchPerKeystroke, hiragana, std::string("めざましどけい"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, romaji, std::string("yajirushi"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPerKeystroke, slip, std::string("snwoman umbrela"))->Unit(benchmark::kMillisecond);

// The characters beyond the palette are indexed on the first search that
// reaches past it: what that first search costs, on a fresh index.
void FirstSearchBeyondThePalette(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto index = std::make_unique<tolvane::SymbolIndex>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(index->Find("sushi"));
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(FirstSearchBeyondThePalette)->Unit(benchmark::kMillisecond);

// A whole paste of `bytes`, made of `word` and its numbered variants (each
// distinct, so none is dropped as a repeat), searched with every match kept.
std::string Paste(const std::string& word, std::size_t bytes) {
  std::string paste;
  for (std::size_t i = 0; paste.size() < bytes; ++i) paste += word + (i % 2 ? std::to_string(i) : "") + ' ';
  paste.resize(bytes);
  return paste;
}

void SearchPaste(benchmark::State& state, const std::string& paste) {
  Index().Find("sushi");  // the characters beyond the palette already indexed
  for (auto _ : state) benchmark::DoNotOptimize(Index().Find(paste));
  state.SetLabel(std::to_string(paste.size()) + " bytes");
}
// Single letters match nearly everything, word after word: the slowest kind.
BENCHMARK_CAPTURE(SearchPaste, letters_128k, Paste("a e i o u s", 128 * 1024))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPaste, words_128k, Paste("arrow", 128 * 1024))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPaste, kana_128k, Paste("ほし", 128 * 1024))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPaste, nonsense_128k, Paste("qzxvkw", 128 * 1024))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPaste, same_word_16000, Paste("snowman", 8 * 16000))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
