// The finance overview's open-proposal count over 50 projects behind a loopback backend that answers every proposal
// list after 100 ms (the project list at once). No project fails here: a failing proposal list is retried by the
// container's policy before the count skips it, which takes its own ~38 s whatever the reading order.
// - BM_OpenProposalsOf50Projects: the holder's whole load, reading up to six projects at a time; max_load_ms must
//   stay within 1.5 s, max_in_flight within 6, and the count must be the sequential reading's, without partial;
// - BM_SequentialProposalReads: the 50 proposal lists one after another through the same client, each reply only
//   awaited: what reading them in turn costs (at least 5 s).

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "bench/support/loop_measures.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace tessarel;
using Steady = std::chrono::steady_clock;

constexpr int kProjects = 50;
constexpr guint kAnswerAfterMs = 100;
// Three proposals a project, two of them open.
constexpr std::int64_t kExpectedCount = 2 * kProjects;

int inFlight = 0;
int maxInFlight = 0;

test::FakeResponse after100Ms(std::string body, unsigned status) {
  ++inFlight;
  maxInFlight = std::max(maxInFlight, inFlight);
  test::FakeHold hold;
  auto* held = new test::FakeHold(hold);
  g_timeout_add(
      kAnswerAfterMs,
      [](gpointer data) {
        auto* owned = static_cast<test::FakeHold*>(data);
        --inFlight;
        owned->release();
        delete owned;
        return G_SOURCE_REMOVE;
      },
      held);
  return test::FakeResponse{.status = status, .body = std::move(body), .hold = hold};
}

std::string projectsReply() {
  Json projects = Json::array();
  for (int i = 0; i < kProjects; ++i) projects.push_back({{"id", "prj-" + std::to_string(i)}, {"name", "Project"}});
  return projects.dump();
}

struct SignedIn {
  test::ScopedFakeAuthSeam seam;
  test::FakeBackend backend;
  platform::ProviderContainer container;
  platform::ProviderSubscription client;

  SignedIn() {
    Config::overrideRestBaseUrl(backend.baseUrl());
    backend.setRecording(false);
    const std::string projects = projectsReply();
    backend.on("GET", "/go-api/pm/projects",
               [projects](const test::FakeRequest&) { return test::FakeResponse{.body = projects}; });
    backend.onPrefix("GET", "/go-api/pm/projects/", [](const test::FakeRequest&) {
      return after100Ms(R"([{"id": "a", "state": "PROPOSED"}, {"id": "b", "state": "PROPOSED",
                           "policyOutcome": "AUTO_COMMITTED"}, {"id": "c", "state": "SET"}])",
                        200);
    });
    using Client = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client = container.listen(httpClientControllerProvider, [](const Client*, const Client&) {});
    container.notifier(test::fakeAuthControllerProvider).signIn("user-bench");
    container.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-bench", "bench@b.nz", "Bench", "User")));
  }
  ~SignedIn() { Config::overrideRestBaseUrl(std::nullopt); }

  std::shared_ptr<HttpClientWrapper> httpClient() {
    return bench::runLoopUntilReady(container.future(httpClientControllerProvider));
  }
};

double millisecondsSince(Steady::time_point from) {
  return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

void BM_OpenProposalsOf50Projects(benchmark::State& state) {
  SignedIn signedIn;
  (void)signedIn.httpClient();
  (void)bench::runLoopUntilReady(signedIn.container.future(cadix::projectProvider));
  double longest = 0;
  maxInFlight = 0;
  for (auto _ : state) {
    signedIn.container.invalidateFamily(cadix::proposalProvider);
    signedIn.container.invalidate(cadix::financeOpenProposalsProvider);
    const auto start = Steady::now();
    const cadix::FinanceOpenProposals open =
        bench::runLoopUntilReady(signedIn.container.future(cadix::financeOpenProposalsProvider));
    longest = std::max(longest, millisecondsSince(start));
    if (open.count != kExpectedCount || open.partial) state.SkipWithError("the count or partial flag differs");
  }
  state.counters["max_load_ms"] = longest;
  state.counters["max_in_flight"] = maxInFlight;
}

platform::Future<void> readInTurn(std::shared_ptr<HttpClientWrapper> client, std::string base) {
  for (int i = 0; i < kProjects; ++i) {
    auto proposals = client->get(base + "/go-api/pm/projects/prj-" + std::to_string(i) + "/proposals");
    try {
      (void)co_await proposals;
    } catch (const std::exception&) {
    }
  }
}

void BM_SequentialProposalReads(benchmark::State& state) {
  SignedIn signedIn;
  const auto client = signedIn.httpClient();
  double longest = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    bench::runLoopUntilReady(readInTurn(client, signedIn.backend.baseUrl()));
    longest = std::max(longest, millisecondsSince(start));
  }
  state.counters["max_load_ms"] = longest;
}

BENCHMARK(BM_OpenProposalsOf50Projects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SequentialProposalReads)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
