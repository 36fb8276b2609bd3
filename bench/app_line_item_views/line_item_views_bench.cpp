/*
 * Times binding and laying out 20 line-item cards in a GTK window, with plain labels as a
 * reference. Each benchmark checks for a display first, then builds a Screen and its item data
 * before the timed loop starts. The recycled benchmarks keep one set of cards and feed them
 * through bindNext, while the new-card benchmark creates, packs and removes its cards inside the
 * loop. Binding only queues layout work, so layOut decides whether that work falls inside the
 * measured time.
 */
#include <benchmark/benchmark.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "bench/support/painted_window.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;

// Sizes both the item lists and the widget lists, which are indexed together without a bounds
// check, so both must keep using it.
constexpr int kScreenful = 20;

using bench::gtkReady;

// Items as a list shows them: priced, tagged, some with evidence and a warning.
std::vector<std::shared_ptr<LineItem>> items(int round) {
  // Two rounds differ only in their ids: item 3 is "Plasterboard 3" in both, but "li-0-3" in one
  // and "li-1-3" in the other.
  std::vector<std::shared_ptr<LineItem>> made;
  for (int i = 0; i < kScreenful; ++i) {
    Json json = {{"id", "li-" + std::to_string(round) + "-" + std::to_string(i)},
                 {"name", "Plasterboard " + std::to_string(i)},
                 {"lineItemType", i % 3 == 0 ? "LABOUR" : "MATERIAL"},
                 {"quantity", 2.5 + i},
                 {"unit", "m2"},
                 {"unitPrice", 22},
                 {"margin", 0.2},
                 {"tags", "soq, framing"},
                 {"confidenceScore", 0.8}};
    // Indexes 0, 4, 8, 12 and 16 get a warning, and all ten even ones an explanation, so a card
    // with a warning always has an explanation too.
    if (i % 4 == 0) json["warningMessage"] = "Check the revision";
    if (i % 2 == 0) json["costExplanation"] = "**Grounding:** qty GROUNDED, cost ASSUMED";
    made.push_back(std::make_shared<LineItem>(LineItem::fromJson(json)));
  }
  return made;
}

LineItemCardInputs inputs() {
  LineItemCardInputs in;
  in.onDetails = [] {};
  in.onEdit = [](const std::shared_ptr<LineItem>&) {};
  in.onDelete = [](const std::shared_ptr<LineItem>&) {};
  in.onToggleExpand = [] {};
  in.taxRate = 0.15;
  return in;
}

struct Screen {
  Gtk::Window window;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL};

  Screen() {
    window.set_default_size(700, 2000);
    window.add(column);
    window.show_all();
  }

  // Runs the pending resize at once, then drains the main loop. Passing false keeps an iteration
  // from blocking, so the loop ends when nothing is pending.
  void layOut() {
    window.check_resize();
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
};

// A screenful of cards made once, as a recycling list holds them.
struct RecycledCards : Screen {
  std::vector<std::unique_ptr<LineItemCard>> cards;
  // Built with the screen, which keeps the JSON work out of the timed loops.
  const std::vector<std::vector<std::shared_ptr<LineItem>>> rounds = {items(0), items(1)};
  int round = 0;

  RecycledCards() {
    for (int i = 0; i < kScreenful; ++i) {
      cards.push_back(std::make_unique<LineItemCard>());
      column.pack_start(*cards.back(), Gtk::PACK_SHRINK);
    }
  }

  // Binds every card with the next round's items.
  void bindNext() {
    // The counter picks rounds 0, 1, 0, 1 and so on, so successive binds never show a card the
    // same item object twice running.
    const auto& shown = rounds[round++ % 2];
    for (int i = 0; i < kScreenful; ++i) cards[i]->bind(shown[i], inputs());
  }
};

// The recycling list's case: the same 20 cards bound with the next 20 items and laid out.
void BM_BindScreenfulOfRecycledCards(benchmark::State& state) {
  // Must come before the screen, since a window cannot be created without a display.
  if (!gtkReady()) return state.SkipWithError("no display");
  RecycledCards screen;
  for (auto _ : state) {
    screen.bindNext();
    screen.layOut();
  }
}
BENCHMARK(BM_BindScreenfulOfRecycledCards)->Unit(benchmark::kMillisecond);

// The binds alone, without laying out.
void BM_BindOnly(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  RecycledCards screen;
  for (auto _ : state) screen.bindNext();
  // Outside the loop, so the layout work queued by the binds is handled but not timed.
  screen.layOut();
}
BENCHMARK(BM_BindOnly)->Unit(benchmark::kMillisecond);

// Laying the bound cards out again after a resize request, without new binds.
void BM_LayoutOnly(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  RecycledCards screen;
  screen.bindNext();
  screen.layOut();
  for (auto _ : state) {
    // Marks each card's size as stale; otherwise later passes would have no layout to redo.
    for (auto& card : screen.cards) card->queue_resize();
    screen.layOut();
  }
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

// Without recycling: 20 new cards each time.
void BM_BuildScreenfulOfNewCards(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  Screen screen;
  const std::vector<std::vector<std::shared_ptr<LineItem>>> rounds = {items(0), items(1)};
  int round = 0;
  for (auto _ : state) {
    // Lives for one iteration, so destroying the cards is timed along with building them.
    std::vector<std::unique_ptr<LineItemCard>> cards;
    const auto& shown = rounds[round++ % 2];
    for (int i = 0; i < kScreenful; ++i) {
      cards.push_back(std::make_unique<LineItemCard>());
      cards.back()->bind(shown[i], inputs());
      screen.column.pack_start(*cards.back(), Gtk::PACK_SHRINK);
    }
    screen.layOut();
    // Unparents each card before the vector destroys it, leaving the column empty for the next
    // iteration.
    for (auto& card : cards) screen.column.remove(*card);
  }
}
BENCHMARK(BM_BuildScreenfulOfNewCards)->Unit(benchmark::kMillisecond);

// The bare floor: one label per card holding its title, rebound and laid out.
void BM_BareLabelsWithTheSameTitles(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  Screen screen;
  std::vector<std::unique_ptr<Gtk::Label>> labels;
  for (int i = 0; i < kScreenful; ++i) {
    labels.push_back(std::make_unique<Gtk::Label>());
    screen.column.pack_start(*labels.back(), Gtk::PACK_SHRINK);
  }
  // The labels were packed after the constructor's show_all, and GTK widgets start hidden, so they
  // need showing here.
  screen.window.show_all();
  const std::vector<std::vector<std::shared_ptr<LineItem>>> rounds = {items(0), items(1)};
  int round = 0;
  for (auto _ : state) {
    const auto& shown = rounds[round++ % 2];
    // Both fields are dereferenced, so items() has to set them. The id makes the text change
    // between rounds.
    for (int i = 0; i < kScreenful; ++i) labels[i]->set_text(*shown[i]->name + " " + *shown[i]->id);
    screen.layOut();
  }
}
BENCHMARK(BM_BareLabelsWithTheSameTitles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
