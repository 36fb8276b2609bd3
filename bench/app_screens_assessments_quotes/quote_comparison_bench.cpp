// The quote comparison grid over 500 scope rows (50 groups of 9 leaves, 500 rows in all) by 10 contractors in a
// real window: one sideways scroll step of every row to the painted frame, and the grid's build and first frame
// beside a bare GtkGrid holding the same texts in plain labels (the peer).

#include <benchmark/benchmark.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/quotes/quote_comparison_view.h"
#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;
using bench::gtkReady;
using bench::PaintedWindow;

constexpr int kGroups = 50;
constexpr int kLeavesPerGroup = 9;
constexpr int kContractors = 10;

QuoteRequest request() {
  QuoteRequest made;
  made.id = "qr-bench";
  made.title = "Bench";
  for (int g = 0; g < kGroups; ++g) {
    auto group = std::make_shared<LineItem>("g-" + std::to_string(g));
    group->name = "Group " + std::to_string(g);
    for (int l = 0; l < kLeavesPerGroup; ++l) {
      auto leaf = std::make_shared<LineItem>("l-" + std::to_string(g) + "-" + std::to_string(l));
      leaf->name = "Leaf " + std::to_string(l) + " of group " + std::to_string(g);
      leaf->quantity = 1 + l;
      leaf->unit = "m2";
      group->childLineItems.push_back(std::move(leaf));
    }
    made.lineItems.push_back(std::move(group));
  }
  for (int c = 0; c < kContractors; ++c) {
    ContractorQuote quote;
    quote.id = "cq-" + std::to_string(c);
    quote.contractorName = "Contractor " + std::to_string(c);
    quote.status = ContractorQuoteStatus::submitted;
    quote.totalAmount = 1000.0 * (c + 1);
    for (const auto& group : made.lineItems) {
      for (const auto& leaf : group->childLineItems) {
        QuoteLine line;
        line.sourceLineItemId = *leaf->id;
        line.isAdHoc = false;
        line.unitPrice = 10.0 + (c * 7 + leaf->id->size()) % 13;
        line.quantity = leaf->quantity;
        quote.quoteLines.push_back(std::move(line));
      }
    }
    made.contractorQuotes.push_back(std::move(quote));
  }
  return made;
}

// The labels one grid row shows: the scope text and a cell text per contractor.
std::vector<std::vector<std::string>> texts(const QuoteRequest& source) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& group : source.lineItems) {
    rows.push_back({*group->name});
    for (int c = 0; c < kContractors; ++c) rows.back().push_back("$1234.00");
    for (const auto& leaf : group->childLineItems) {
      rows.push_back({*leaf->name});
      for (int c = 0; c < kContractors; ++c) rows.back().push_back("$123.00\n@$12.00 × 3");
    }
  }
  return rows;
}

struct ShownGrid : PaintedWindow {
  platform::ProviderContainer container;
  std::unique_ptr<QuoteComparisonView> view;

  explicit ShownGrid(const QuoteRequest& source) : PaintedWindow(1280, 800) {
    view = std::make_unique<QuoteComparisonView>(container, source, std::make_shared<Assessment>("asm-bench"));
    window.add(*view);
    window.show_all();
    frame();
    frame();
  }
  ~ShownGrid() { window.remove(); }
};

// The peer: one GtkGrid of plain labels in a scrolled window, as wide as the comparison's cells.
struct ShownPeer : PaintedWindow {
  Gtk::ScrolledWindow scroller;
  Gtk::Grid grid;

  explicit ShownPeer(const std::vector<std::vector<std::string>>& rows) : PaintedWindow(1280, 800) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        auto* label = Gtk::make_managed<Gtk::Label>(rows[r][c]);
        label->set_size_request(c == 0 ? 300 : 180, -1);
        grid.attach(*label, static_cast<int>(c), static_cast<int>(r));
      }
    }
    scroller.add(grid);
    window.add(scroller);
    window.show_all();
    frame();
  }
};

void BM_ComparisonBuildAndFirstFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const QuoteRequest source = request();
  for (auto _ : state) {
    auto shown = std::make_unique<ShownGrid>(source);
    state.PauseTiming();  // taking it down is not part of building it
    shown.reset();
    PaintedWindow::pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComparisonBuildAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareGridPeerBuildAndFirstFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const std::vector<std::vector<std::string>> rows = texts(request());
  for (auto _ : state) {
    auto shown = std::make_unique<ShownPeer>(rows);
    state.PauseTiming();
    shown.reset();
    PaintedWindow::pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareGridPeerBuildAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One sideways step of 60 px, back to the start at the far edge: every row's viewport moves, then the frame.
void BM_ComparisonSidewaysScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGrid shown(request());
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.view->state()->scroll().adjustment();
  if (adjustment->get_upper() - adjustment->get_page_size() <= 0) return state.SkipWithError("nothing to scroll");
  for (auto _ : state) {
    double next = adjustment->get_value() + 60;
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
  }
}
BENCHMARK(BM_ComparisonSidewaysScrollFrame)->Unit(benchmark::kMillisecond);

// The bare baseline of a frame: the shown grid painted again with nothing changed.
void BM_ComparisonStillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownGrid shown(request());
  for (auto _ : state) shown.frame();
}
BENCHMARK(BM_ComparisonStillFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
