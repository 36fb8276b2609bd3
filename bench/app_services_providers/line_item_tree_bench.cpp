// Speed of the optimistic edits of an assessment's line-item tree, on a generated 10,000-item tree four levels deep
// (priced items with margins and discounts), watched by one listener.
//   BM_RecomputeTree: one full recompute of every item and the totals.
//   BM_LeafEditAndPublish: one leaf's quantity edited through the tree's notifier: the snapshot for the journal, the
//   edit, the recompute, the journal and the publication to a listener (target: well under one 16 ms frame).
//   BM_LeafEditRefused: the same edit, then rolled back as when the backend refuses it (a second publication).
//   BM_LeafEditConfirmedByReply: the same edit, then the backend's reply echoing the sent value applied as the
//   line-item editor applies it, and confirmed; counts the tree's publications per edit (each one is a pass of every
//   view over the tree; target: one, the optimistic one).
//   BM_GridEditThroughTheEditor: the grid's 5,000-item tree behind a loopback backend, watched as the grid and the
//   tender's tabs watch it, one unit price edited per iteration through the assessment's line-item editor and echoed
//   by the backend; counts per edit the requests, the tree's fetches (each a decode of the whole tree), its
//   publications and the change counter's bumps (targets: 1, 0, 1, 0).
//   BM_AgentLineItemEventsBurst: one reply of the agent streaming five line-item events at once over the same tree;
//   counts per reply the tree's fetches (each a decode of the whole tree) and its publications (targets: 1, 1).
//   BM_TreeWireRoundTrip: encoding and decoding every root item, what a deep copy through the wire form would add to
//   every edit; the edit makes none.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_editor.h"
#include "app/services/providers/line_item_tree_arithmetic.h"
#include "app/services/providers/line_items_notifications.h"
#include "bench/support/line_item_bench_tree.h"
#include "bench/support/signed_in_backend.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"

namespace {

// The line-item events one reply of the agent streams at once (one per item it changed).
constexpr int kEventsPerReply = 5;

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

void BM_LeafEditConfirmedByReply(benchmark::State& state) {
  LoadedTree loaded;
  AssessmentLineItems& tree = loaded.container.notifier(loaded.provider);
  int quantity = 0;
  long edits = 0;
  for (auto _ : state) {
    const int next = 1 + (++quantity % 7);
    auto mutation = tree.applyOptimisticUpdate(loaded.leaf, Json{{"quantity", next}});
    const std::vector<Json> reply{Json{{"uid", loaded.leaf}, {"id", loaded.leaf}, {"quantity", next}}};
    tree.applyUpdatedItems(reply);
    tree.completeOptimisticUpdate(*mutation);
    ++edits;
  }
  state.counters["publications/edit"] = static_cast<double>(loaded.publications) / static_cast<double>(edits);
}
BENCHMARK(BM_LeafEditConfirmedByReply)->Unit(benchmark::kMillisecond);

void BM_GridEditThroughTheEditor(benchmark::State& state) {
  tessarel::bench::SignedInBackend signedIn;
  (void)signedIn.httpClient();
  Json roots = Json::array();
  for (const auto& item : tessarel::bench::lineItemBenchTree()) roots.push_back(item->toJson());
  const std::string treeBody = Json{{"allItems", roots}}.dump();
  long requests = 0;
  long treeFetches = 0;
  signedIn.backend.on("GET", "/go-api/assessments/bench/line-items-tree", [&](const tessarel::test::FakeRequest&) {
    ++treeFetches;
    return tessarel::test::FakeResponse{.body = treeBody};
  });
  signedIn.backend.on("PUT", "/go-api/line-items/batch-edit", [&](const tessarel::test::FakeRequest& request) {
    ++requests;
    return tessarel::test::FakeResponse{.body = Json{{"items", Json::parse(request.body).at("items")}}.dump()};
  });
  tessarel::platform::ProviderContainer& container = signedIn.container;
  const auto provider = tessarel::assessmentLineItemsProvider("bench");
  long publications = 0;
  long bumps = 0;
  const tessarel::platform::ProviderSubscription grid =
      container.listen(provider, [&publications](const Tree*, const Tree&) { ++publications; });
  const tessarel::platform::ProviderSubscription counter =
      container.listen(tessarel::lineItemsVersionProvider, [&bumps](const int*, const int&) { ++bumps; });
  (void)tessarel::bench::runLoopUntilReady(container.future(provider));
  const long loaded = treeFetches;
  publications = 0;
  tessarel::LineItemEditor& editor = container.notifier(tessarel::lineItemEditorProvider("bench"));
  long edits = 0;
  for (auto _ : state) {
    tessarel::bench::runLoopUntilReady(editor.update("g0-0-0-0", Json{{"unitPrice", 21 + (edits % 7)}}));
    ++edits;
  }
  const auto perEdit = [edits](long count) { return static_cast<double>(count) / static_cast<double>(edits); };
  state.counters["requests/edit"] = perEdit(requests);
  state.counters["tree_fetches/edit"] = perEdit(treeFetches - loaded);
  state.counters["publications/edit"] = perEdit(publications);
  state.counters["counter_bumps/edit"] = perEdit(bumps);
}
BENCHMARK(BM_GridEditThroughTheEditor)->Unit(benchmark::kMillisecond);

void BM_AgentLineItemEventsBurst(benchmark::State& state) {
  tessarel::bench::SignedInBackend signedIn;
  (void)signedIn.httpClient();
  Json roots = Json::array();
  for (const auto& item : tessarel::bench::lineItemBenchTree()) roots.push_back(item->toJson());
  const std::string treeBody = Json{{"allItems", roots}}.dump();
  long treeFetches = 0;
  signedIn.backend.on("GET", "/go-api/assessments/bench/line-items-tree", [&](const tessarel::test::FakeRequest&) {
    ++treeFetches;
    return tessarel::test::FakeResponse{.body = treeBody};
  });
  tessarel::platform::ProviderContainer& container = signedIn.container;
  const auto provider = tessarel::assessmentLineItemsProvider("bench");
  long publications = 0;
  const tessarel::platform::ProviderSubscription grid = container.listen(
      provider, [&publications](const Tree*, const Tree& next) { publications += next.isLoading() ? 0 : 1; });
  (void)tessarel::bench::runLoopUntilReady(container.future(provider));
  const long loaded = treeFetches;
  publications = 0;
  long bursts = 0;
  for (auto _ : state) {
    for (int event = 0; event < kEventsPerReply; ++event) {
      tessarel::notifyLineItemsChanged(container, tessarel::lineItemsChangeOfEvent("bench", "updated"));
    }
    (void)tessarel::bench::runLoopUntilReady(container.future(provider));
    ++bursts;
  }
  state.counters["tree_fetches/reply"] = static_cast<double>(treeFetches - loaded) / static_cast<double>(bursts);
  state.counters["publications/reply"] = static_cast<double>(publications) / static_cast<double>(bursts);
}
BENCHMARK(BM_AgentLineItemEventsBurst)->Unit(benchmark::kMillisecond);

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
