// A bulk delete of 1,000 line items against a loopback backend in real time: the list's form, at most eight requests
// open, beside the same deletes all started at once.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/line_item_list_moves.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace tessarel;

constexpr int kIds = 1000;

// Starts one bulk delete per iteration and runs the main loop until its future is ready. Client,
// ids and backend are set up once, outside the timing.
void deleteAll(benchmark::State& state, std::size_t maxInFlight) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token"); };
  auto client = std::make_shared<HttpClientWrapper>(token, token);
  std::vector<std::string> ids;
  for (int i = 0; i < kIds; ++i) ids.push_back("li-" + std::to_string(i));
  // Answers 204 whatever the id, so the same ids can be deleted again in each iteration.
  backend.onPrefix("DELETE", "/go-api/line-items/",
                   [](const test::FakeRequest&) { return test::FakeResponse{.status = 204}; });
  backend.setRecording(false);
  std::size_t deleted = 0;
  for (auto _ : state) {
    // The wait below passes TRUE, so it sleeps until an event arrives rather than spinning.
    platform::Future<LineItemBulkDeleteResult> deleting = deleteLineItemsBounded(client, ids, maxInFlight);
    while (!deleting.isReady()) g_main_context_iteration(nullptr, TRUE);
    // Overwritten each time, so the counter reports the last iteration only.
    deleted = deleting.get().deleted.size();
  }
  state.counters["deleted"] = static_cast<double>(deleted);
  state.counters["in_flight_cap"] = static_cast<double>(std::min<std::size_t>(maxInFlight, kIds));
  // The override outlives this call unless cleared, and the backend it points to is about to be
  // destroyed.
  Config::overrideRestBaseUrl(std::nullopt);
}

void BM_BulkDeleteCappedAtEight(benchmark::State& state) { deleteAll(state, kLineItemDeletesInFlight); }
// A cap equal to the number of ids never holds a request back.
void BM_BulkDeleteAllAtOnce(benchmark::State& state) { deleteAll(state, kIds); }

// Fixed at three iterations, so a run sends 3 x 1,000 deletes.
BENCHMARK(BM_BulkDeleteCappedAtEight)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulkDeleteAllAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
