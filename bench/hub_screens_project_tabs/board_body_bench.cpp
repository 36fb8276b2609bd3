// The board in a real 1280 × 800 window with 2,000 cards in its Backlog column: a frame painted with nothing changed
// (the still frame), one 90 px scroll step of that column through one frame, and one step of a card dragged over the
// columns (the column under it lights, the one it left goes back) through one frame (targets: 16 ms each).

#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm/adjustment.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/painted_window.h"
#include "hub/screens/project/tabs/board_body.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;
using bench::gtkReady;

constexpr int kCards = 2000;

cadix::SharedIssueList backlog() {
  auto issues = std::make_shared<cadix::IssueList>();
  for (int i = 0; i < kCards; ++i) {
    auto issue = std::make_shared<LineItem>("t" + std::to_string(i));
    issue->name = "Task " + std::to_string(i) + (i % 3 == 0 ? " with a name long enough to take a second line" : "");
    issue->lineItemType = i % 7 == 0 ? "BUG" : "TASK";
    issue->status = ProcessingStatus::backlog;
    if (i % 4 == 0) issue->timeEnd = DateTime::utc(2026, 3, 1 + i % 28);
    issues->push_back(issue);
  }
  auto queued = std::make_shared<LineItem>("q");
  queued->name = "Dragged card";
  queued->lineItemType = "TASK";
  queued->status = ProcessingStatus::queued;
  issues->push_back(queued);
  return issues;
}

struct ShownBoard : bench::PaintedWindow {
  platform::ProviderContainer container;
  std::unique_ptr<cadix::BoardBody> board;

  ShownBoard() : PaintedWindow(1280, 800) {
    board = std::make_unique<cadix::BoardBody>(container, "p1", backlog());
    window.add(*board);
    window.show_all();
    // The rows beside the viewport are bound on later frames, as on screen.
    for (int i = 0; i < 6; ++i) {
      paint();
      g_usleep(20'000);
    }
  }
  cadix::BoardColumnView& column(std::size_t index) { return *board->columns()[index]; }
  void paint() {
    frame([this] {
      for (cadix::BoardColumnView* view : board->columns()) view->rowList().layoutNow();
    });
  }
};

void BM_StillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownBoard shown;
  for (auto _ : state) shown.paint();
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

void BM_ColumnScrollStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownBoard shown;
  const Glib::RefPtr<Gtk::Adjustment> scroll = shown.column(0).rowList().scrollAdjustment();
  double step = 90;
  for (auto _ : state) {
    if (scroll->get_value() + step > scroll->get_upper() - scroll->get_page_size() || scroll->get_value() + step < 0) {
      step = -step;
    }
    scroll->set_value(scroll->get_value() + step);
    shown.paint();
  }
}
BENCHMARK(BM_ColumnScrollStep)->Unit(benchmark::kMillisecond);

void BM_DragStepOverTheColumns(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownBoard shown;
  std::size_t over = 0;
  for (auto _ : state) {
    shown.column(over).dragLeave();
    over = over == 0 ? 3 : 0;
    benchmark::DoNotOptimize(shown.column(over).dragMotion("q"));
    shown.paint();
  }
}
BENCHMARK(BM_DragStepOverTheColumns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
