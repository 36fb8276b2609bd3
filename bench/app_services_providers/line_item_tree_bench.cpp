// Speed of the optimistic edits of an assessment's line-item tree, on a generated 10,000-item tree four levels deep
// (priced items with margins and discounts), watched by one listener.
//   BM_RecomputeTree: one full recompute of every item and the totals.
//   BM_LeafEditAndPublish: one leaf's quantity edited through the tree's notifier: the snapshot for the journal, the
//   edit, the recompute, the journal and the publication to a listener (target: well under one 16 ms frame).
//   BM_LeafEditRefused: the same edit, then rolled back as when the backend refuses it (a second publication).
//   BM_TreeWireRoundTrip: encoding and decoding every root item, what a deep copy through the wire form would add to
//   every edit; the edit makes none.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_tree_arithmetic.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"

namespace {

using tessarel::AssessmentLineItems;
using tessarel::Json;
using tessarel::LineItem;
using tessarel::LineItemsGroupedData;
using Tree = tessarel::platform::AsyncValue<LineItemsGroupedData>;

std::shared_ptr<LineItem> pricedItem(int& next, const char* type) {
  auto item = std::make_shared<LineItem>("li-" + std::to_string(next));
  item->name = "Replace plasterboard " + std::to_string(next++);
  item->lineItemType = type;
  item->costType = tessarel::CostType::labour;
  item->unitPrice = 42.5;
  item->quantity = 3;
  item->unit = "m2";
  item->margin = 0.2;
  item->discount = 0.05;
  item->description = "Remove damaged sheets, fix new sheets, stop and sand joints.";
  return item;
}

// Ten roots of 1,000 items each: a root group, 9 groups below it, 10 groups below each of those and 10 priced leaves
// below each of the 90.
LineItemsGroupedData generatedTree() {
  LineItemsGroupedData data;
  int next = 0;
  for (int root = 0; root < 10; ++root) {
    auto top = pricedItem(next, "GROUP");
    for (int group = 0; group < 9; ++group) {
      auto middle = pricedItem(next, "GROUP");
      for (int subgroup = 0; subgroup < 10; ++subgroup) {
        auto bottom = pricedItem(next, "GROUP");
        for (int leaf = 0; leaf < 10; ++leaf) bottom->childLineItems.push_back(pricedItem(next, "LABOUR"));
        middle->childLineItems.push_back(std::move(bottom));
      }
      top->childLineItems.push_back(std::move(middle));
    }
    data.allItems.push_back(std::move(top));
  }
  return data;
}

// The deepest, last leaf: every group above it changes with it.
std::string lastLeafId(const LineItemsGroupedData& data) {
  const LineItem* item = data.allItems.back().get();
  while (!item->childLineItems.empty()) item = item->childLineItems.back().get();
  return *item->id;
}

// A tree notifier holding the generated tree, with one listener, as a screen would watch it.
struct LoadedTree {
  LoadedTree() {
    subscription = container.listen(provider, [this](const Tree*, const Tree&) { ++publications; });
    AssessmentLineItems& tree = container.notifier(provider);
    tree.setState(Tree::data(generatedTree()));
    leaf = lastLeafId(*tree.state().value());
  }

  tessarel::platform::ProviderContainer container;
  const tessarel::platform::AsyncNotifierProvider<AssessmentLineItems> provider =
      tessarel::assessmentLineItemsProvider("bench");
  tessarel::platform::ProviderSubscription subscription;
  std::string leaf;
  long publications = 0;
};

void BM_RecomputeTree(benchmark::State& state) {
  const LineItemsGroupedData data = generatedTree();
  std::int64_t count = 0;
  for (auto _ : state) count = tessarel::recomputeLineItemTree(data.allItems).count;
  state.counters["items"] = static_cast<double>(count);
}
BENCHMARK(BM_RecomputeTree)->Unit(benchmark::kMillisecond);

// One leaf's quantity edited per iteration, then confirmed or, when `refused`, rolled back.
void leafEdits(benchmark::State& state, bool refused) {
  LoadedTree loaded;
  AssessmentLineItems& tree = loaded.container.notifier(loaded.provider);
  int quantity = 0;
  for (auto _ : state) {
    auto mutation = tree.applyOptimisticUpdate(loaded.leaf, Json{{"quantity", 1 + (++quantity % 7)}});
    if (refused) {
      tree.restoreItemSnapshot(*mutation);
    } else {
      tree.completeOptimisticUpdate(*mutation);
    }
  }
  state.counters["publications"] = static_cast<double>(loaded.publications);
}

void BM_LeafEditAndPublish(benchmark::State& state) { leafEdits(state, false); }
BENCHMARK(BM_LeafEditAndPublish)->Unit(benchmark::kMillisecond);

void BM_LeafEditRefused(benchmark::State& state) { leafEdits(state, true); }
BENCHMARK(BM_LeafEditRefused)->Unit(benchmark::kMillisecond);

void BM_TreeWireRoundTrip(benchmark::State& state) {
  const LineItemsGroupedData data = generatedTree();
  for (auto _ : state) {
    std::vector<LineItem> copy;
    for (const auto& root : data.allItems) copy.push_back(LineItem::fromJson(root->toJson()));
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_TreeWireRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
