// Dropping one issue among 200 keyed siblings of a project of 400 issues (the other half under another parent).
//   BM_SortSiblingsByKey: the siblings of the top level sorted by order key (the baseline a list view pays).
//   BM_PlanReorder: the whole reorder decision: effective parents, the sorted siblings, the drop and the new key
//   (target: below 1 ms).
//   BM_PlanRenumber: the same with two neighbours one apart, so every sibling is renumbered.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/utils/issue_reorder.h"
#include "shared/src/models/line_item.h"

namespace {

using tessarel::LineItem;
using Issues = std::vector<std::shared_ptr<LineItem>>;

constexpr int kSiblings = 200;

// Top-level siblings keyed 1000 apart, in a shuffled server order, plus as many children of the first one.
Issues project(bool tight) {
  Issues issues;
  for (int i = 0; i < kSiblings; ++i) {
    auto issue = std::make_shared<LineItem>("t" + std::to_string((i * 37) % kSiblings));
    issue->orderKey = (static_cast<std::int64_t>((i * 37) % kSiblings) + 1) * 1000;
    issues.push_back(issue);
  }
  for (int i = 0; i < kSiblings; ++i) {
    auto child = std::make_shared<LineItem>("c" + std::to_string(i));
    child->orderKey = (i + 1) * 1000;
    child->parentLineItem = std::make_shared<LineItem>("t0");
    issues.push_back(child);
  }
  if (tight) {
    for (const auto& issue : issues) {
      if (issue->id == "t101") issue->orderKey = 101001;
    }
  }
  return issues;
}

std::shared_ptr<LineItem> byId(const Issues& issues, const std::string& id) {
  return *std::ranges::find_if(issues, [&id](const auto& issue) { return issue->id == id; });
}

void BM_SortSiblingsByKey(benchmark::State& state) {
  const Issues issues = project(false);
  for (auto _ : state) {
    Issues siblings(issues.begin(), issues.begin() + kSiblings);
    std::ranges::stable_sort(siblings, [](const auto& a, const auto& b) { return *a->orderKey < *b->orderKey; });
    benchmark::DoNotOptimize(siblings.data());
  }
}

void planBetweenNeighbours(benchmark::State& state, bool tight) {
  const Issues issues = project(tight);
  const auto moved = byId(issues, "t7");
  const auto target = byId(issues, "t100");
  for (auto _ : state) {
    cadix::IssueReorderPlan plan = cadix::planIssueReorder(issues, moved, *target, cadix::IssueDropPosition::below);
    benchmark::DoNotOptimize(plan.keyWrites.data());
  }
}

void BM_PlanReorder(benchmark::State& state) { planBetweenNeighbours(state, false); }
void BM_PlanRenumber(benchmark::State& state) { planBetweenNeighbours(state, true); }

BENCHMARK(BM_SortSiblingsByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanReorder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanRenumber)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
