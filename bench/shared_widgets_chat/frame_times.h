#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tessarel::bench {

// The counters of a run of timed frames: how many, their mean, median, 99th percentile and slowest, and how many
// took longer than `budgetMs` (counter "over_<budgetLabel>ms").
inline void reportFrameTimes(benchmark::State& state, const std::vector<double>& ms, double budgetMs,
                             const std::string& budgetLabel) {
  std::vector<double> sorted = ms;
  std::ranges::sort(sorted);
  const auto at = [&](double share) {
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()))];
  };
  double total = 0;
  for (double each : ms) total += each;
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["mean_ms"] = ms.empty() ? 0 : total / static_cast<double>(ms.size());
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
  state.counters["over_" + budgetLabel + "ms"] =
      static_cast<double>(std::ranges::count_if(ms, [budgetMs](double each) { return each > budgetMs; }));
}

}  // namespace tessarel::bench
