// The rate book's table of 50 rates a page in a real window at 1280 wide, against a loopback backend holding 100
// rates (two pages):
// - BM_RateBookPageChangeFrame: the next or previous page asked for, then, once its reply is in, the table rebuilt,
//   laid out and painted; the time is that redraw (what must fit in one 16 ms frame), fetch_ms the wait for the
//   reply before it and change_to_frame_ms the whole change as the user sees it;
// - BM_BarePageOfLabelsFrame: the peer, 50 rows of the same nine texts in plain labels of a GtkGrid, rebuilt and
//   painted in a window of the same size;
// - BM_RateBookStillFrame: the shown table painted again with nothing changed.

#include <benchmark/benchmark.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/tabs/rate_book_tab.h"
#include "bench/support/painted_window.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"

namespace {

using namespace tessarel;
using bench::gtkReady;
using bench::PaintedWindow;
using Steady = std::chrono::steady_clock;

constexpr int kRates = 100;
constexpr int kPageSize = 50;

Json rate(int i) {
  Json made{{"id", "rate-" + std::to_string(i)},
            {"name", "Radiata pine framing 90x45 " + std::to_string(i)},
            {"brand", "Bayside"},
            {"category", "Timber"},
            {"price", 6.85 + i * 0.01},
            {"unit", "m"},
            {"country", "NZ"},
            {"description", "Kiln-dried structural framing, SG8, H1.2 treated"}};
  if (i % 5 != 0) {
    made["supplierId"] = "sup-" + std::to_string(i % 3);
    made["supplierName"] = "Bayside Building Supplies " + std::to_string(i % 3);
  }
  return made;
}

// The two pages' replies, made once so that the backend only hands them out.
const std::vector<std::string>& pageReplies() {
  static const std::vector<std::string> replies = [] {
    std::vector<std::string> made;
    for (int offset = 0; offset < kRates; offset += kPageSize) {
      Json products = Json::array();
      for (int i = offset; i < offset + kPageSize; ++i) products.push_back(rate(i));
      made.push_back(Json{{"products", products}, {"total", kRates}}.dump());
    }
    return made;
  }();
  return replies;
}

// The texts of one table row as the tab shows them, for the peer.
std::vector<std::string> rowTexts(int i) {
  const Json made = rate(i);
  return {made["name"].get<std::string>(),
          made["description"].get<std::string>(),
          made.contains("supplierName") ? made["supplierName"].get<std::string>() : "Unattributed",
          "Bayside",
          "Timber",
          "$" + std::to_string(made["price"].get<double>()).substr(0, 4),
          "m",
          "NZ",
          "Edit"};
}

// The tab signed in through the fake sign-in seam, its client talking to the loopback backend, with the first page
// and the summary in and painted.
struct ShownRateBook : PaintedWindow {
  test::ScopedFakeAuthSeam seam;
  test::FakeBackend backend;
  platform::ProviderContainer container;
  platform::ProviderSubscription client;
  std::unique_ptr<RateBookTab> tab;

  ShownRateBook() : PaintedWindow(1280, 800) {
    Config::overrideRestBaseUrl(backend.baseUrl());
    backend.setRecording(false);
    backend.on("GET", "/go-api/user-products", [](const test::FakeRequest& request) {
      const auto offset = request.queryParams.find("offset");
      const int page = offset == request.queryParams.end() ? 0 : std::stoi(offset->second) / kPageSize;
      return test::FakeResponse{.body = pageReplies()[page % pageReplies().size()]};
    });
    backend.on("GET", "/go-api/user-products/supplier-summary", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = R"({"total": 100, "unattributed": 20})"};
    });
    backend.on("GET", "/go-api/companies",
               [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"userRoles": []})"}; });
    using Client = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client = container.listen(httpClientControllerProvider, [](const Client*, const Client&) {});
    container.notifier(test::fakeAuthControllerProvider).signIn("user-bench");
    tab = std::make_unique<RateBookTab>(container);
    window.add(*tab);
    window.show_all();
    while (!pageShown()) g_main_context_iteration(nullptr, TRUE);
    frame();
    frame();
  }
  ~ShownRateBook() {
    window.remove();
    tab.reset();
    PaintedWindow::pump();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  [[nodiscard]] bool pageShown() {
    RateBookListing* listing = tab->listing();
    return listing && !listing->loading() && listing->products().size() == kPageSize &&
           listing->supplierSummary().has_value();
  }
};

double millisecondsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_RateBookPageChangeFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownRateBook shown;
  if (test::findWidgetByName(shown.window, "rate_book_table") == nullptr) return state.SkipWithError("no table");
  RateBookListing& listing = *shown.tab->listing();
  double fetchMs = 0;
  double changeMs = 0;
  std::int64_t page = 0;
  for (auto _ : state) {
    page = 1 - page;
    const Steady::time_point asked = Steady::now();
    listing.goToPage(page);
    while (listing.loading() || listing.currentPage() != page) g_main_context_iteration(nullptr, TRUE);
    const Steady::time_point arrived = Steady::now();
    // The reply only scheduled the rebuild: the frame runs it, lays the page out and paints it.
    shown.frame();
    const Steady::time_point painted = Steady::now();
    state.SetIterationTime(millisecondsBetween(arrived, painted) / 1000.0);
    fetchMs += millisecondsBetween(asked, arrived);
    changeMs += millisecondsBetween(asked, painted);
  }
  const auto turns = static_cast<double>(state.iterations());
  state.counters["fetch_ms"] = turns > 0 ? fetchMs / turns : 0;
  state.counters["change_to_frame_ms"] = turns > 0 ? changeMs / turns : 0;
  state.counters["rows"] = static_cast<double>(listing.products().size());
}
BENCHMARK(BM_RateBookPageChangeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peer: a GtkGrid of the page's texts in plain labels, built anew and painted.
void BM_BarePageOfLabelsFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  PaintedWindow shown(1280, 800);
  Gtk::ScrolledWindow scroller;
  shown.window.add(scroller);
  shown.window.show_all();
  shown.frame();
  int page = 0;
  for (auto _ : state) {
    page = 1 - page;
    if (scroller.get_child() != nullptr) scroller.remove_with_viewport();
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    for (int r = 0; r < kPageSize; ++r) {
      const std::vector<std::string> texts = rowTexts(page * kPageSize + r);
      for (std::size_t c = 0; c < texts.size(); ++c) {
        auto* label = Gtk::make_managed<Gtk::Label>(texts[c]);
        label->set_ellipsize(Pango::ELLIPSIZE_END);
        label->set_hexpand(true);
        grid->attach(*label, static_cast<int>(c), r);
      }
    }
    scroller.add(*grid);
    scroller.show_all();
    shown.frame();
  }
  shown.window.remove();
}
BENCHMARK(BM_BarePageOfLabelsFrame)->Unit(benchmark::kMillisecond);

void BM_RateBookStillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownRateBook shown;
  for (auto _ : state) shown.frame();
}
BENCHMARK(BM_RateBookStillFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
