// Speed of the pure helpers one rebuild of the hierarchical list runs, over a 5,000-item tree: 500 groups (10 roots,
// 70 subgroups, 420 groups) over 4,500 leaves with tags and warnings, four levels, every level open. Target: each
// under 5 ms, together under 20 ms.
//   BM_BareWalk: the baseline, a pre-order walk collecting every item.
//   BM_VisibleRowsAllOpen: the flattened rows with every level open (sorting each level).
//   BM_SelectionStatesAllTicked: the three-valued states with every item ticked.
//   BM_DisplayRootsTagFilter: sort, warnings off, then a one-key tag filter.
//   BM_PresentTags, BM_TagCounts: the controls' tag chip and the picker's counts.
//   BM_PresentTagsEveryTextOwn: the chip's tags when no two items share a tag text (each text parsed once per call,
//   so a tree whose texts repeat, as trades and categories do, pays for its distinct texts only).
//   BM_ExpandAll: opening every parent and dependency, without a view.
//   BM_OneRebuild: display roots, visible rows, selection states and present tags together.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "app/services/line_items/line_item_list_filters.h"

namespace {

using tessarel::HierarchicalLineItemsListState;
using tessarel::LineItem;
using Items = std::vector<std::shared_ptr<LineItem>>;

constexpr const char* kTags[] = {"roofing, soq", "demo rebar", "client_request", "p&g site_works"};

std::shared_ptr<LineItem> makeItem(int& index, bool group) {
  auto item = std::make_shared<LineItem>("li-" + std::to_string(index));
  item->name = "Item " + std::to_string(index);
  item->orderKey = (100000 - index) * 1000;
  if (group) {
    item->lineItemType = "GROUP";
  } else {
    item->lineItemType = "LABOUR";
    item->tags = kTags[index % 4];
    if (index % 50 == 0) item->warningMessage = "Check the quantity";
  }
  ++index;
  return item;
}

const Items& roots() {
  static const Items built = [] {
    Items top;
    int index = 0;
    int bottomGroups = 0;
    for (int r = 0; r < 10; ++r) {
      auto root = makeItem(index, true);
      for (int s = 0; s < 7; ++s) {
        auto sub = makeItem(index, true);
        for (int g = 0; g < 6; ++g) {
          auto group = makeItem(index, true);
          const int leaves = bottomGroups++ < 300 ? 11 : 10;
          for (int l = 0; l < leaves; ++l) group->childLineItems.push_back(makeItem(index, false));
          sub->childLineItems.push_back(std::move(group));
        }
        root->childLineItems.push_back(std::move(sub));
      }
      top.push_back(std::move(root));
    }
    return top;
  }();
  return built;
}

HierarchicalLineItemsListState& openState() {
  static HierarchicalLineItemsListState state = [] {
    HierarchicalLineItemsListState s;
    s.setLineItems(roots());
    s.expandAll();
    return s;
  }();
  return state;
}

void walk(const Items& items, std::vector<LineItem*>& out) {
  for (const auto& item : items) {
    out.push_back(item.get());
    walk(item->childLineItems, out);
  }
}

void BM_BareWalk(benchmark::State& state) {
  std::vector<LineItem*> all;
  for (auto _ : state) {
    all.clear();
    walk(roots(), all);
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["items"] = static_cast<double>(all.size());
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

void BM_VisibleRowsAllOpen(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) rows = openState().visibleRows(roots()).size();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_VisibleRowsAllOpen)->Unit(benchmark::kMillisecond);

void BM_SelectionStatesAllTicked(benchmark::State& state) {
  HierarchicalLineItemsListState ticked;
  ticked.setLineItems(roots());
  for (const auto& root : roots()) ticked.onCheckboxChanged(*root->id, true);
  for (auto _ : state) benchmark::DoNotOptimize(ticked.computeSelectionStates());
  state.counters["ticked"] = static_cast<double>(ticked.selectedIds().size());
}
BENCHMARK(BM_SelectionStatesAllTicked)->Unit(benchmark::kMillisecond);

void BM_DisplayRootsTagFilter(benchmark::State& state) {
  HierarchicalLineItemsListState filtered;
  filtered.setLineItems(roots());
  filtered.setSelectedTagKeys({"roofing"});
  for (auto _ : state) benchmark::DoNotOptimize(filtered.displayRoots(roots()));
}
BENCHMARK(BM_DisplayRootsTagFilter)->Unit(benchmark::kMillisecond);

void BM_PresentTags(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::presentLineItemTags(roots()));
}
BENCHMARK(BM_PresentTags)->Unit(benchmark::kMillisecond);

void BM_TagCounts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::lineItemTagCounts(roots()));
}
BENCHMARK(BM_TagCounts)->Unit(benchmark::kMillisecond);

void BM_PresentTagsEveryTextOwn(benchmark::State& state) {
  // 4,500 top-level leaves, each with a text of its own.
  static const Items own = [] {
    Items leaves;
    for (int i = 0; i < 4500; ++i) {
      auto leaf = std::make_shared<LineItem>("own-" + std::to_string(i));
      leaf->tags = std::string(kTags[i % 4]) + ", lot-" + std::to_string(i % 97) + " zone-" + std::to_string(i);
      leaves.push_back(std::move(leaf));
    }
    return leaves;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::presentLineItemTags(own));
}
BENCHMARK(BM_PresentTagsEveryTextOwn)->Unit(benchmark::kMillisecond);

void BM_ExpandAll(benchmark::State& state) {
  HierarchicalLineItemsListState fresh;
  fresh.setLineItems(roots());
  for (auto _ : state) {
    fresh.collapseAll();
    fresh.expandAll();
  }
}
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond);

void BM_OneRebuild(benchmark::State& state) {
  HierarchicalLineItemsListState list;
  list.setLineItems(roots());
  list.expandAll();
  list.onCheckboxChanged(*roots()[0]->id, true);
  for (auto _ : state) {
    list.refreshSelectionStates();
    const Items shown = list.displayRoots(roots());
    benchmark::DoNotOptimize(list.visibleRows(shown));
    benchmark::DoNotOptimize(tessarel::presentLineItemTags(roots()));
    benchmark::DoNotOptimize(tessarel::anyLineItemHasWarning(shown));
  }
}
BENCHMARK(BM_OneRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
