// What the Details page works out when the selected image changes, over the 10,000-item tree of bench/app_line_items
// (10 root groups, each with 9 subgroups of 10 groups of 10 leaves). The roots sit on 10 photos in 5 locations, two
// photos each, so that every switch lists another 2,000 items. Target: well under one 60 Hz frame (16 ms).
//   BM_SwitchSelectedImage: visibleLineItemsFor, mainContentTitle and mainContentTotals (the recursive count and
//   the costs) for the next photo, as one rebuild of the Details page runs them; the list's rows are not built.
//   BM_BareWalkOfVisibleItems: the baseline, a plain recursive visit of the same 2,000 items.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/details_content_rules.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"

namespace {

using tessarel::AssessmentImage;
using tessarel::LineItem;
using Items = std::vector<std::shared_ptr<LineItem>>;

constexpr int kPhotos = 10;

struct Workspace {
  Items roots;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  int count = 0;
};

std::shared_ptr<LineItem> makeItem(Workspace& workspace, bool group) {
  auto item = std::make_shared<LineItem>("li-" + std::to_string(workspace.count++));
  item->name = "Item " + std::to_string(workspace.count);
  if (group) {
    item->lineItemType = "GROUP";
  } else {
    item->lineItemType = "LABOUR";
    item->quantity = 3;
    item->unitPrice = 42.5;
    item->margin = 0.2;
    item->costBeforeMargin = 127.5;
  }
  return item;
}

const Workspace& workspace() {
  static const Workspace built = [] {
    Workspace w;
    for (int p = 0; p < kPhotos; ++p) {
      auto image = std::make_shared<AssessmentImage>();
      image->id = "img-" + std::to_string(p);
      image->location = "Room " + std::to_string(p / 2);
      w.images.push_back(image);
    }
    for (int r = 0; r < kPhotos; ++r) {
      auto root = makeItem(w, true);
      root->assessmentImage = w.images[r];
      for (int s = 0; s < 9; ++s) {
        auto sub = makeItem(w, true);
        for (int g = 0; g < 10; ++g) {
          auto group = makeItem(w, true);
          for (int l = 0; l < 10; ++l) group->childLineItems.push_back(makeItem(w, false));
          sub->childLineItems.push_back(std::move(group));
        }
        root->childLineItems.push_back(std::move(sub));
      }
      w.roots.push_back(std::move(root));
    }
    return w;
  }();
  return built;
}

std::size_t walk(const Items& items) {
  std::size_t visited = 0;
  for (const auto& item : items) visited += 1 + walk(item->childLineItems);
  return visited;
}

void BM_SwitchSelectedImage(benchmark::State& state) {
  const Workspace& w = workspace();
  std::size_t next = 0;
  for (auto _ : state) {
    const AssessmentImage& selected = *w.images[next++ % w.images.size()];
    const Items visible = tessarel::visibleLineItemsFor(w.roots, w.images, selected);
    benchmark::DoNotOptimize(tessarel::mainContentTitle(selected));
    benchmark::DoNotOptimize(tessarel::mainContentTotals(visible, {}, {}));
  }
  state.counters["items"] = static_cast<double>(walk(tessarel::visibleLineItemsFor(w.roots, w.images, *w.images[0])));
}
BENCHMARK(BM_SwitchSelectedImage)->Unit(benchmark::kMillisecond);

void BM_BareWalkOfVisibleItems(benchmark::State& state) {
  const Workspace& w = workspace();
  const Items visible{w.roots[0], w.roots[1]};
  for (auto _ : state) benchmark::DoNotOptimize(walk(visible));
  state.counters["items"] = static_cast<double>(walk(visible));
}
BENCHMARK(BM_BareWalkOfVisibleItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
