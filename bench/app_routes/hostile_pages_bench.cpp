// A page of 50 MB from a faulty or hostile backend, shown where a user meets it: the contacts at "/contacts" and the
// rate book in the settings, in a real window against the development backend, whose list route answers with the
// page. Two shapes of each: the page's asked count of records, each of about half a megabyte to a megabyte of text,
// and tens of thousands of small records. Counters: the longest the main loop went without turning from the route's
// show to its first row laid out and a resize taken after it (stall_ms, target under 100), the process's peak memory
// above what it held before, against the page's size (peak_over_page, target under 3; the backend runs in the same
// process and holds one copy of the page while it sends it), and the page's megabytes.
//
// Run under a display large enough for the window:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" build/bench/bin/hostile_pages_bench

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/loop_measures.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/shared/src/crm/persisted_contacts.h"

namespace {

using namespace tessarel;

constexpr std::size_t kPageBytes = 50u * 1024 * 1024;

// A page of `count` records whose padding field carries an even share of the page's bytes.
template <class Record>
std::string pageOf(std::size_t count, const char* list, Json extra, Record record) {
  const std::size_t padding = kPageBytes / count;
  Json items = Json::array();
  for (std::size_t i = 0; i < count; ++i)
    items.push_back(record(i, std::string(padding, 'a' + static_cast<char>(i % 26))));
  Json page = std::move(extra);
  page[list] = std::move(items);
  return page.dump();
}

std::string contactsPage(std::size_t count) {
  return pageOf(
      count, "items", Json{{"total", count}, {"offset", 0}, {"limit", 100}}, [](std::size_t i, std::string notes) {
        return test::persistedContact(
            {{"uid", "c-" + std::to_string(i)}, {"displayName", "Client " + std::to_string(i)}, {"ownerNotes", notes}});
      });
}

std::string rateBookPage(std::size_t count) {
  return pageOf(count, "products", Json{{"total", count}}, [](std::size_t i, std::string description) {
    return Json{{"id", "p-" + std::to_string(i)},
                {"name", "Product " + std::to_string(i)},
                {"description", std::move(description)},
                {"unit", "m"},
                {"price", 12.5}};
  });
}

// The fixture's signed-in window, driven by a program instead of a test.
class HostilePage : public test::SignedInWindowTest {
 public:
  void TestBody() override {}

  // Serves `page` on `path` (then `small`), shows `location` and waits for the row `firstRow`, then for a resize; the
  // counters of `state` take the measures.
  void measure(benchmark::State& state, const std::string& path, std::string page, std::string small,
               const std::string& location, const std::string& firstRow) {
    SetUp();
    const double pageMegabytes = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    // The page answers the list's page requests (a list's count asks for one record, and gets `small`); the backend
    // in this process holds two more copies of the page while it sends it.
    auto served = std::make_shared<std::string>(std::move(page));
    backend_.rest().on("GET", path, [served, small](const test::FakeRequest& request) {
      test::FakeResponse response;
      const bool count = request.queryParams.contains("limit") && request.queryParams.at("limit") == "1";
      response.body = count ? small : *served;
      return response;
    });
    malloc_trim(0);
    const long before = bench::peakResidentKib(true);
    double stall = 0;
    {
      bench::LoopStallProbe probe;
      show(location, false, 1280);
      if (!test::runLoopUntil([&] { return laidOut(firstRow); }, std::chrono::milliseconds(120'000))) {
        throw std::runtime_error(firstRow + " never shown");
      }
      window_->resize(979, 1000);
      if (!test::runLoopUntil([&] { return window_->get_allocated_width() == 979; },
                              std::chrono::milliseconds(60'000))) {
        throw std::runtime_error("the resize was not taken");
      }
      test::runLoopUntil([] { return false; }, std::chrono::milliseconds(500));
      stall = probe.longestMs();
    }
    const double peak = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
    state.counters["stall_ms"] = stall;
    state.counters["peak_mb"] = peak;
    state.counters["page_mb"] = pageMegabytes;
    state.counters["peak_over_page"] = peak / pageMegabytes;
    TearDown();
  }
};

void BM_ContactsPageOf50MB(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    HostilePage page;
    page.measure(state, "/go-api/marketing/contacts", contactsPage(count),
                 R"({"items":[],"total":0,"offset":0,"limit":100})", "/contacts", "crm-contact-row-c-0");
  }
}
BENCHMARK(BM_ContactsPageOf50MB)->Arg(100)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RateBookPageOf50MB(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    HostilePage page;
    page.measure(state, "/go-api/user-products", rateBookPage(count), R"({"products":[],"total":1})",
                 "/settings?tab=Calibration&sub=rates", "rate_book_cell_name_0");
  }
}
BENCHMARK(BM_RateBookPageOf50MB)->Arg(50)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
