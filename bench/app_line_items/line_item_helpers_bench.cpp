// Speed of the helpers every line-item view runs on each rebuild, over a 10,000-item tree: 10 root groups, each
// with 9 subgroups of 10 groups whose 10 leaves carry grounding lines, tags and warnings (10 + 90 + 900 groups,
// 9,000 leaves, four levels). Target for each: well under one 60 Hz frame (16 ms).
//   BM_SortEveryLevel: sortLineItemsForDisplay of every level, as the list visits them.
//   BM_BuildOutline: buildLineItemOutline of the roots.
//   BM_ExpandLevelsOverItems, BM_ExpandLevelsOverOutline: maxLevel, currentLevel, the ids of one level to expand
//   and all parent ids, over the items (as the list) and over the outline (as the rail).
//   BM_OwnGroundingOfEveryItem: resolveLineItemGrounding of every item (the cards).
//   BM_RecursiveGroundingOfEveryGroup: resolveLineItemGroundingRecursive of every group (the group headers).
//   BM_DisplayTagsOfEveryItem: lineItemTagsForDisplay of every item.
//   BM_FilterTreeByTag: filterLineItemTree keeping the items of one tag.
//   BM_Totals: lineItemTotals of the roots.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_item_outline.h"
#include "app/services/line_items/line_item_tag.h"
#include "app/services/line_items/line_item_tree_filter.h"
#include "app/services/providers/line_item_display_order.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "shared/src/models/line_item_pricing.h"

namespace {

using tessarel::LineItem;
using Items = std::vector<std::shared_ptr<LineItem>>;

constexpr const char* kBands[] = {"GROUNDED", "ASSUMED", "ALLOWED"};
constexpr const char* kTags[] = {"roofing, soq", "demo rebar", "client_request", "p&g site_works"};

struct Tree {
  Items roots;
  std::vector<LineItem*> all;
  std::vector<LineItem*> groups;
};

std::shared_ptr<LineItem> makeItem(Tree& tree, bool group) {
  const int index = static_cast<int>(tree.all.size());
  auto item = std::make_shared<LineItem>("li-" + std::to_string(index));
  item->name = "Item " + std::to_string(index);
  // Keys run against the insertion order so that every level really is re-ordered.
  item->orderKey = (100000 - index) * 1000;
  if (group) {
    item->lineItemType = "GROUP";
    tree.groups.push_back(item.get());
  } else {
    item->lineItemType = index % 7 == 0 ? "PRODUCT" : "LABOUR";
    item->quantity = 3;
    item->unitPrice = 42.5;
    item->margin = 0.2;
    item->tags = kTags[index % 4];
    item->costExplanation = "Plasterboard 13mm @ $18/m2 x 40\n**Grounding:** qty " + std::string(kBands[index % 3]) +
                            " (measured on plan), cost " + kBands[(index / 3) % 3] + " (rate book)";
    if (index % 50 == 0) item->warningMessage = "Check the quantity";
  }
  tree.all.push_back(item.get());
  return item;
}

const Tree& tree() {
  static const Tree built = [] {
    Tree t;
    for (int r = 0; r < 10; ++r) {
      auto root = makeItem(t, true);
      for (int s = 0; s < 9; ++s) {
        auto sub = makeItem(t, true);
        for (int g = 0; g < 10; ++g) {
          auto group = makeItem(t, true);
          for (int l = 0; l < 10; ++l) group->childLineItems.push_back(makeItem(t, false));
          sub->childLineItems.push_back(std::move(group));
        }
        root->childLineItems.push_back(std::move(sub));
      }
      t.roots.push_back(std::move(root));
    }
    return t;
  }();
  return built;
}

void sortEveryLevel(const Items& level, std::size_t& visited) {
  for (const auto& item : tessarel::sortLineItemsForDisplay(level)) {
    ++visited;
    sortEveryLevel(item->childLineItems, visited);
  }
}

void BM_SortEveryLevel(benchmark::State& state) {
  std::size_t visited = 0;
  for (auto _ : state) {
    visited = 0;
    sortEveryLevel(tree().roots, visited);
  }
  state.counters["items"] = static_cast<double>(visited);
}
BENCHMARK(BM_SortEveryLevel)->Unit(benchmark::kMillisecond);

void BM_BuildOutline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::buildLineItemOutline(tree().roots));
  state.counters["items"] = static_cast<double>(tree().all.size());
}
BENCHMARK(BM_BuildOutline)->Unit(benchmark::kMillisecond);

template <class Levels>
void runLevels(benchmark::State& state, const Levels& levels) {
  const auto parents = levels.allParentIds();
  // Half of the parents open, so the current level is found part of the way down.
  const std::unordered_set<std::string> expanded(parents.begin(), parents.begin() + parents.size() / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(levels.maxLevel());
    benchmark::DoNotOptimize(levels.currentLevel(expanded));
    benchmark::DoNotOptimize(levels.idsToExpandOneLevel(expanded));
    benchmark::DoNotOptimize(levels.allParentIds());
  }
  state.counters["parents"] = static_cast<double>(parents.size());
}

void BM_ExpandLevelsOverItems(benchmark::State& state) {
  runLevels(state, tessarel::lineItemExpandLevels(tree().roots));
}
BENCHMARK(BM_ExpandLevelsOverItems)->Unit(benchmark::kMillisecond);

void BM_ExpandLevelsOverOutline(benchmark::State& state) {
  const auto outline = tessarel::buildLineItemOutline(tree().roots);
  runLevels(state, tessarel::outlineExpandLevels(outline));
}
BENCHMARK(BM_ExpandLevelsOverOutline)->Unit(benchmark::kMillisecond);

void BM_OwnGroundingOfEveryItem(benchmark::State& state) {
  for (auto _ : state) {
    for (const LineItem* item : tree().all) benchmark::DoNotOptimize(tessarel::resolveLineItemGrounding(*item));
  }
  state.counters["items"] = static_cast<double>(tree().all.size());
}
BENCHMARK(BM_OwnGroundingOfEveryItem)->Unit(benchmark::kMillisecond);

void BM_RecursiveGroundingOfEveryGroup(benchmark::State& state) {
  for (auto _ : state) {
    for (const LineItem* group : tree().groups) {
      benchmark::DoNotOptimize(tessarel::resolveLineItemGroundingRecursive(*group));
    }
  }
  state.counters["groups"] = static_cast<double>(tree().groups.size());
}
BENCHMARK(BM_RecursiveGroundingOfEveryGroup)->Unit(benchmark::kMillisecond);

void BM_DisplayTagsOfEveryItem(benchmark::State& state) {
  for (auto _ : state) {
    for (const LineItem* item : tree().all) benchmark::DoNotOptimize(tessarel::lineItemTagsForDisplay(*item));
  }
  state.counters["items"] = static_cast<double>(tree().all.size());
}
BENCHMARK(BM_DisplayTagsOfEveryItem)->Unit(benchmark::kMillisecond);

void BM_FilterTreeByTag(benchmark::State& state) {
  const auto hasRoofing = [](const LineItem& item) {
    for (const auto& tag : tessarel::lineItemTags(item)) {
      if (tag.key == "roofing") return true;
    }
    return false;
  };
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::filterLineItemTree(tree().roots, hasRoofing));
}
BENCHMARK(BM_FilterTreeByTag)->Unit(benchmark::kMillisecond);

void BM_Totals(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::lineItemTotals(tree().roots));
}
BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
