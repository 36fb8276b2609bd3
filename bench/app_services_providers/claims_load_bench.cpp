// The claims list's load over 50 properties behind a loopback backend that answers every request after 10 ms:
// - BM_LoadAllClaimsOf50Properties: the roles, then each property's claims one request after another, decoded,
//   gathered and sorted (2 claims a property); load_ms is one whole load, which must stay within 1.5 s;
// - BM_Bare51SequentialRequests: the peer, 51 GETs of the same client one after another, each reply only awaited.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/all_events_controller.h"
#include "bench/support/signed_in_backend.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/event.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace tessarel;
using Steady = std::chrono::steady_clock;

// Sets the roles in the reply, the claims expected (2 x 50 = 100) and the requests reported (50 +
// 1 = 51).
constexpr int kProperties = 50;
constexpr guint kAnswerAfterMs = 10;

// Every answer goes out 10 ms after its request came.
test::FakeResponse afterTenMs(std::string body) {
  // The response and the timer each get a copy of the hold; releasing the timer's copy lets the
  // reply go. The timer runs on the main loop, so replies leave only while that loop is turning.
  test::FakeHold hold;
  auto* held = new test::FakeHold(hold);
  g_timeout_add(
      kAnswerAfterMs,
      [](gpointer data) {
        // The callback owns the heap copy and must run once: removing the source keeps it from
        // firing again on a deleted pointer.
        auto* owned = static_cast<test::FakeHold*>(data);
        owned->release();
        delete owned;
        return G_SOURCE_REMOVE;
      },
      held);
  return test::FakeResponse{.body = std::move(body), .hold = hold};
}

std::string rolesReply() {
  Json roles = Json::array();
  for (int i = 0; i < kProperties; ++i) {
    roles.push_back({{"id", "role-" + std::to_string(i)},
                     {"role", "OWNER"},
                     {"property", {{"id", "prop-" + std::to_string(i)}, {"address", std::to_string(i) + " Bay Rd"}}}});
  }
  return Json{{"userRoles", roles}}.dump();
}

// Ids carry the property's id, so they stay distinct across properties, and the two dates, 10 and
// 11 February, give the sort something to order. The day is built from one digit, so i must stay
// below 10.
std::string eventsReply(const std::string& propertyId) {
  Json events = Json::array();
  for (int i = 0; i < 2; ++i) {
    events.push_back({{"id", propertyId + "-ev-" + std::to_string(i)},
                      {"name", "Storm damage"},
                      {"claimNumber", "HB-" + std::to_string(200000 + i)},
                      {"status", "IN_PROGRESS"},
                      {"createdAt", "2025-02-1" + std::to_string(i) + "T10:00:00Z"},
                      {"property", {{"id", propertyId}, {"address", "1 Bay Rd"}}}});
  }
  return Json{{"events", events}}.dump();
}

// A signed-in user's container against the slow backend.
struct SignedIn : bench::SignedInBackend {
  SignedIn() {
    // Built once and captured by value, since the handler outlives this constructor.
    const std::string roles = rolesReply();
    backend.on("GET", "/go-api/properties", [roles](const test::FakeRequest&) { return afterTenMs(roles); });
    backend.onPrefix("GET", "/go-api/properties/", [](const test::FakeRequest& request) {
      // "/go-api/properties/prop-7/events" leaves "prop-7/events", cut at the slash to "prop-7";
      // without a slash the whole rest is the id.
      const std::string rest = request.path.substr(std::string("/go-api/properties/").size());
      return afterTenMs(eventsReply(rest.substr(0, rest.find('/'))));
    });
  }
};

double millisecondsSince(Steady::time_point from) {
  return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

void BM_LoadAllClaimsOf50Properties(benchmark::State& state) {
  SignedIn signedIn;
  (void)signedIn.httpClient();
  double longest = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    // Drops the previous turn's result, so the future read next stands for a new load.
    signedIn.container.invalidate(allEventsControllerProvider);
    const auto events = bench::runLoopUntilReady(signedIn.container.future(allEventsControllerProvider));
    // The slowest load is kept, not the mean. With 51 replies in turn at 10 ms each, about 510 ms
    // is waiting alone.
    longest = std::max(longest, millisecondsSince(start));
    if (events.size() != 2U * kProperties) state.SkipWithError("not every claim was loaded");
  }
  state.counters["max_load_ms"] = longest;
  state.counters["requests"] = kProperties + 1;
}

// Both arguments are taken by value so that the coroutine's frame owns them across every
// suspension.
platform::Future<void> askInTurn(std::shared_ptr<HttpClientWrapper> client, std::string base) {
  auto roles = client->get(base + "/go-api/properties");
  (void)co_await roles;
  for (int i = 0; i < kProperties; ++i) {
    // Asked only once the previous reply is in, so no two requests overlap and the delays add up.
    auto events = client->get(base + "/go-api/properties/prop-" + std::to_string(i) + "/events");
    (void)co_await events;
  }
}

void BM_Bare51SequentialRequests(benchmark::State& state) {
  SignedIn signedIn;
  // Fetched before the loop, so getting the client is not timed.
  const auto client = signedIn.httpClient();
  double longest = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    bench::runLoopUntilReady(askInTurn(client, signedIn.backend.baseUrl()));
    longest = std::max(longest, millisecondsSince(start));
  }
  state.counters["max_load_ms"] = longest;
  state.counters["requests"] = kProperties + 1;
}

// The count is fixed because one turn takes over half a second: ten turns are at least 5.1 s for
// each benchmark.
BENCHMARK(BM_LoadAllClaimsOf50Properties)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Bare51SequentialRequests)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
