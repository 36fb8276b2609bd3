// Speed of the line-item tree, the largest record the backend sends.
//   BM_ParseLineItemTreeText: a generated 10,000-item tree parsed by nlohmann alone (the baseline).
//   BM_DecodeLineItemTree: the same text parsed and decoded into LineItem records (target: at most 2x the
//   baseline).
//   BM_CostRollUp: the cost of the root of a 5,000-item tree six levels deep (target: under 20 ms).

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace {

using tessarel::Json;
using tessarel::LineItem;

// One item as the backend writes an estimate line, with `children` below it.
Json itemJson(int index, Json children) {
  Json item = {{"id", "li-" + std::to_string(index)},
               {"status", "SUCCEEDED"},
               {"createdAt", "2024-05-01T10:00:00.000Z"},
               {"isChecked", true},
               {"isSelected", false},
               {"name", "Replace plasterboard " + std::to_string(index)},
               {"lineItemType", children.empty() ? "LABOUR" : "GROUP"},
               {"costType", "LABOUR"},
               {"unitPrice", 42.5},
               {"quantity", 3},
               {"unit", "m2"},
               {"margin", 0.2},
               {"discount", 0.05},
               {"description", "Remove damaged sheets, fix new sheets, stop and sand joints."},
               {"orderKey", index}};
  if (!children.empty()) item["childLineItems"] = std::move(children);
  return item;
}

// A tree of `total` items, `branching` children per group, filled level by level.
Json treeJson(int total, int branching) {
  int next = 0;
  std::function<Json(int)> build = [&](int budget) -> Json {
    const int index = next++;
    Json children = Json::array();
    int remaining = budget - 1;
    for (int i = 0; i < branching && remaining > 0; ++i) {
      const int share = (remaining + (branching - i) - 1) / (branching - i);
      children.push_back(build(share));
      remaining -= share;
    }
    return itemJson(index, std::move(children));
  };
  return build(total);
}

const std::string& treeText() {
  static const std::string text = treeJson(10000, 10).dump();
  return text;
}

void BM_ParseLineItemTreeText(benchmark::State& state) {
  const std::string& text = treeText();
  for (auto _ : state) {
    Json json = Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLineItemTreeText)->Unit(benchmark::kMillisecond);

int countItems(const LineItem& item) {
  int count = 1;
  for (const auto& child : item.childLineItems) count += countItems(*child);
  return count;
}

void BM_DecodeLineItemTree(benchmark::State& state) {
  const std::string& text = treeText();
  int items = 0;
  for (auto _ : state) {
    LineItem item = LineItem::fromJson(Json::parse(text));
    benchmark::DoNotOptimize(item);
    items = countItems(item);
  }
  state.counters["items"] = items;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeLineItemTree)->Unit(benchmark::kMillisecond);

std::shared_ptr<LineItem> pricedItem(int& count) {
  auto item = std::make_shared<LineItem>("c-" + std::to_string(count++));
  item->unitPrice = 12.5;
  item->quantity = 2;
  item->margin = 0.2;
  return item;
}

// 5,000 items on six levels: five groups under each group down to the fifth level (1 + 5 + 25 + 125 + 625),
// and the remaining 4,219 priced leaves spread round-robin under the fifth level's 625 groups.
std::shared_ptr<LineItem> costTree(int& count) {
  auto root = pricedItem(count);
  std::vector<LineItem*> level = {root.get()};
  for (int depth = 2; depth <= 5; ++depth) {
    std::vector<LineItem*> next;
    for (LineItem* parent : level) {
      for (int i = 0; i < 5; ++i) {
        parent->childLineItems.push_back(pricedItem(count));
        next.push_back(parent->childLineItems.back().get());
      }
    }
    level = std::move(next);
  }
  for (std::size_t i = 0; count < 5000; ++i) level[i % level.size()]->childLineItems.push_back(pricedItem(count));
  return root;
}

void BM_CostRollUp(benchmark::State& state) {
  int count = 0;
  const auto root = costTree(count);
  for (auto _ : state) benchmark::DoNotOptimize(root->cost());
  state.counters["items"] = count;
}
BENCHMARK(BM_CostRollUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
