// One keystroke in the capture sheet: the whole sentence parsed again.
//   BM_OneCompiledPatternSearch: one search of a single compiled pattern over the same 200 characters (the
//   baseline: the least any pattern-based parse pays).
//   BM_ParseSentence: the parse of a 200-character sentence with a day, a duration and dashes (target: below 1 ms).

#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "hub/utils/capture_parser.h"

namespace {

// 200 characters: the hint's sentence, padded with site words that match none of the patterns.
std::string sentence() {
  std::string text = "Pour L2 slab Fri 31 Jul — 3 days after tanking";
  const std::string filler = " and check the formwork ties near the north core";
  while (text.size() + filler.size() <= 200) text += filler;
  text.resize(200, 'x');
  return text;
}

void BM_OneCompiledPatternSearch(benchmark::State& state) {
  const std::string bytes = sentence();
  const std::wstring text(bytes.begin(), bytes.end());
  const std::wregex pattern(LR"(\b(\d{1,3})\s*[-\s]?\s*(?:days?|d)\b)", std::regex::ECMAScript);
  for (auto _ : state) {
    std::wsmatch match;
    benchmark::DoNotOptimize(std::regex_search(text, match, pattern));
  }
}
BENCHMARK(BM_OneCompiledPatternSearch);

void BM_ParseSentence(benchmark::State& state) {
  const std::string text = sentence();
  (void)cadix::CaptureParser::parse(text);  // the patterns are compiled once, at the first parse
  for (auto _ : state) benchmark::DoNotOptimize(cadix::CaptureParser::parse(text));
}
BENCHMARK(BM_ParseSentence);

}  // namespace
