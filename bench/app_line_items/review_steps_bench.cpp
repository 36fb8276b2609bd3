// Speed of the review steps over a 5,000-item tree, worked out on each rebuild of the list in review mode: 100
// top-level groups, each with four subgroups of twelve items (a warning on every 40th) and a sub-item under every
// tenth item. Target: within a third of a 16 ms frame.
//   BM_ReviewBareWalk: the baseline, a pre-order walk collecting every item.
//   BM_ComputeReviewSteps: the outline, the steps and their reviewable items, costs and warnings.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/review_mode/review_step.h"
#include "shared/src/models/line_item.h"

namespace {

using tessarel::LineItem;
using Items = std::vector<std::shared_ptr<LineItem>>;

std::shared_ptr<LineItem> reviewItem(int& count, const char* type) {
  auto item = std::make_shared<LineItem>("r-" + std::to_string(count));
  item->name = "Review item " + std::to_string(count);
  item->lineItemType = type;
  item->orderKey = count;
  item->storedCost = 10.0 + count % 7;
  if (count % 40 == 0) item->warningMessage = "Check the rate";
  ++count;
  return item;
}

const Items& reviewTree() {
  static const Items tree = [] {
    Items roots;
    int count = 0;
    while (count < 5000) {
      auto top = reviewItem(count, "GROUP");
      for (int sub = 0; sub < 4 && count < 5000; ++sub) {
        auto group = reviewItem(count, "GROUP");
        for (int leaf = 0; leaf < 11 && count < 5000; ++leaf) {
          auto item = reviewItem(count, "MATERIAL");
          if (leaf % 10 == 0 && count < 5000) item->childLineItems.push_back(reviewItem(count, "LABOUR"));
          group->childLineItems.push_back(std::move(item));
        }
        top->childLineItems.push_back(std::move(group));
      }
      roots.push_back(std::move(top));
    }
    return roots;
  }();
  return tree;
}

void collect(const Items& items, std::vector<LineItem*>& out) {
  for (const auto& item : items) {
    out.push_back(item.get());
    collect(item->childLineItems, out);
  }
}

void BM_ReviewBareWalk(benchmark::State& state) {
  std::vector<LineItem*> all;
  for (auto _ : state) {
    all.clear();
    collect(reviewTree(), all);
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["items"] = static_cast<double>(all.size());
}
BENCHMARK(BM_ReviewBareWalk)->Unit(benchmark::kMillisecond);

void BM_ComputeReviewSteps(benchmark::State& state) {
  std::size_t steps = 0;
  for (auto _ : state) {
    const tessarel::ReviewSteps review = tessarel::computeReviewSteps(reviewTree());
    steps = review.steps.size();
    benchmark::DoNotOptimize(review.steps.data());
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_ComputeReviewSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
