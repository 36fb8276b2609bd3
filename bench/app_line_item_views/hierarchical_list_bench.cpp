// The hierarchical list over 5,000 items (500 groups, four levels) in a real window: its first show, expanding every
// item, a tag filter, a changed item, an optimistic edit through the assessment's tree and a scroll step, each through
// one laid-out and painted frame; beside a GtkListBox holding one row view per shown row of the same tree, a window
// holding one label (the bare first show) and a frame painted with nothing changed (the bare frame); and a scroll step
// of the list embedded in a page.

#include <benchmark/benchmark.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_group_header.h"
#include "app/services/providers/assessment_line_items.h"
#include "bench/support/bare_first_show.h"
#include "bench/support/line_item_bench_tree.h"
#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;
using Items = std::vector<std::shared_ptr<LineItem>>;

using bench::gtkReady;

// Cards of mixed heights (tags, warnings, long names).
Items tree(int revision = 0) { return bench::lineItemBenchTree({.mixedCards = true, .revision = revision}); }

// The shared painted window at 1280 x 800, laying the list's rows out after what is pending.
struct Window : bench::PaintedWindow {
  Window() : PaintedWindow(1280, 800) {}
  void frame(RecyclingRowList* rows = nullptr) {
    PaintedWindow::frame(rows ? std::function<void()>([rows] { rows->layoutNow(); }) : std::function<void()>());
  }
};

// Shown lists settle as a user sees them before a step: what a change left to the display's next frames (the rows
// beside the viewport, bound on a frame-clock tick, which comes only a frame's time after the last) is done, so that
// a step's figure holds the step alone.
template <class Shown>
void settle(Shown& shown) {
  for (int frame = 0; frame < 6; ++frame) {
    shown.frame();
    g_usleep(20'000);
  }
}

struct ShownList : Window {
  platform::ProviderContainer container;
  std::unique_ptr<HierarchicalLineItemsList> list;

  ShownList() {
    list = std::make_unique<HierarchicalLineItemsList>(container, "asm-bench");
    list->setLineItems(tree());
    window.add(*list);
    window.show_all();
    frame();
    frame();
  }
  void frame() { Window::frame(&list->rowList()); }
};

void BM_BareWindowFirstShow(benchmark::State& state) { bench::measureBareFirstShow(state, 1280, 800, "Line items"); }
BENCHMARK(BM_BareWindowFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListFirstShow(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const Items items = tree();
  for (auto _ : state) {
    Window shown;
    platform::ProviderContainer container;
    auto list = std::make_unique<HierarchicalLineItemsList>(container, "asm-bench");
    list->setLineItems(items);
    shown.window.add(*list);
    shown.window.show_all();
    shown.frame(&list->rowList());  // the first painted frame: rail, controls and the rows in view
    state.PauseTiming();            // taking it down is not part of showing it
    shown.window.remove();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The peer: every row the list shows at first (the 500 groups), each its own widget in a GtkListBox.
void BM_ListBoxPeerFirstShow(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const Items items = tree();
  for (auto _ : state) {
    Window shown;
    Gtk::ScrolledWindow scroller;
    Gtk::ListBox box;
    std::vector<std::unique_ptr<Gtk::Widget>> rows;
    const auto add = [&](const std::shared_ptr<LineItem>& item, int depth, auto& self) -> void {
      auto header = std::make_unique<LineItemGroupHeader>();
      LineItemGroupHeaderInputs inputs;
      inputs.onDetails = [] {};
      inputs.onToggleExpand = [] {};
      inputs.depth = depth;
      header->bind(item, std::move(inputs));
      box.append(*header);
      rows.push_back(std::move(header));
      if (depth < 2) {
        for (const auto& child : item->childLineItems) self(child, depth + 1, self);
      }
    };
    for (const auto& root : items) add(root, 0, add);
    scroller.add(box);
    shown.window.add(scroller);
    shown.window.show_all();
    shown.frame();
    shown.frame();
    state.PauseTiming();
    shown.window.remove();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListBoxPeerFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExpandAllToNextFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  for (auto _ : state) {
    shown.list->state().expandAll();
    shown.frame();
    state.PauseTiming();
    shown.list->state().collapseAll();
    shown.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExpandAllToNextFrame)->Unit(benchmark::kMillisecond);

void BM_TagFilterToNextFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  shown.list->state().expandAll();
  shown.frame();
  for (auto _ : state) {
    shown.list->state().setSelectedTagKeys({"roofing"});
    shown.frame();
    state.PauseTiming();
    shown.list->state().setSelectedTagKeys({});
    shown.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TagFilterToNextFrame)->Unit(benchmark::kMillisecond);

// A new tree with one item's price changed, as an optimistic edit publishes it.
void BM_ChangedItemToNextFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  shown.list->state().expandAll();
  shown.frame();
  const Items trees[] = {tree(1), tree(2)};
  int round = 0;
  for (auto _ : state) {
    shown.list->setLineItems(trees[round++ % 2]);
    shown.frame();
  }
}
BENCHMARK(BM_ChangedItemToNextFrame)->Unit(benchmark::kMillisecond);

// An optimistic edit of one leaf's quantity through the assessment's tree, which publishes the edited tree to the
// list as the workspace hands it on, to the next painted frame.
void BM_OptimisticEditToNextFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  const auto provider = assessmentLineItemsProvider("asm-bench");
  AssessmentLineItems& store = shown.container.notifier(provider);
  LineItemsGroupedData data;
  data.allItems = tree();
  store.setState(platform::AsyncValue<LineItemsGroupedData>::data(std::move(data)));
  platform::ProviderSubscription fed =
      shown.container.listen(provider, [&shown](const platform::AsyncValue<LineItemsGroupedData>*,
                                                const platform::AsyncValue<LineItemsGroupedData>& next) {
        if (next.value()) shown.list->setLineItems(next.value()->allItems);
      });
  shown.list->setLineItems(store.state().value()->allItems);
  shown.list->state().expandAll();
  shown.frame();
  int quantity = 0;
  for (auto _ : state) {
    const auto mutation = store.applyOptimisticUpdate("g0-0-0-1", Json{{"quantity", 1 + (++quantity % 7)}});
    shown.frame();
    state.PauseTiming();
    if (mutation) store.completeOptimisticUpdate(*mutation);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OptimisticEditToNextFrame)->Unit(benchmark::kMillisecond);

// The bare baseline of a frame: the shown list painted again with nothing changed.
void BM_StillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  shown.list->state().expandAll();
  settle(shown);
  for (auto _ : state) shown.frame();
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

// One scroll step of 240 px through every open row, cards of mixed heights measured as they come.
void BM_ScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownList shown;
  shown.list->state().expandAll();
  settle(shown);
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.list->rowList().scrollAdjustment();
  for (auto _ : state) {
    double next = adjustment->get_value() + 240;
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
  }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

// The embedded form: the list below a 600 px header in a scrolled page, every row open, one 240 px step of the page.
struct EmbeddedList : Window {
  platform::ProviderContainer container;
  Gtk::ScrolledWindow page;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label header{"Above the list"};
  std::unique_ptr<HierarchicalLineItemsList> list;

  EmbeddedList() {
    list = std::make_unique<HierarchicalLineItemsList>(container, "asm-bench",
                                                       HierarchicalLineItemsListOptions{.embedded = true});
    list->setLineItems(tree());
    header.set_size_request(-1, 600);
    column.pack_start(header, Gtk::PACK_SHRINK);
    column.pack_start(*list, Gtk::PACK_SHRINK);
    page.add(column);
    window.add(page);
    window.show_all();
    frame();
    frame();
  }
  void frame() { Window::frame(&list->rowList()); }
};

void BM_EmbeddedScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  EmbeddedList shown;
  shown.list->state().expandAll();
  settle(shown);
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.page.get_vadjustment();
  for (auto _ : state) {
    double next = adjustment->get_value() + 240;
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
  }
}
BENCHMARK(BM_EmbeddedScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
