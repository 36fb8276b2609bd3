// The finance overview's open-proposal count over 50 projects behind a loopback backend that answers every proposal
// list after 100 ms (the project list at once). No project fails here: a failing proposal list is retried by the
// container's policy before the count skips it, which takes its own ~38 s whatever the reading order.
// - BM_OpenProposalsOf50Projects: the holder's whole load, reading up to six projects at a time; max_load_ms must
//   stay within 1.5 s, max_in_flight within 6, and the count must be the sequential reading's, without partial;
// - BM_SequentialProposalReads: the 50 proposal lists one after another through the same client, each reply only
//   awaited: what reading them in turn costs (at least 5 s).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/hub_providers/slow_project_backend.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/project_notifier.h"

namespace {

using namespace tessarel;
using bench::kSlowProjects;
using bench::maxInFlight;
using bench::millisecondsSince;
using Steady = std::chrono::steady_clock;

constexpr int kProjects = kSlowProjects;
// Three proposals a project, two of them open.
constexpr std::int64_t kExpectedCount = 2 * kProjects;

struct SignedIn : bench::SlowProjectBackend {
  SignedIn()
      : SlowProjectBackend(R"([{"id": "a", "state": "PROPOSED"}, {"id": "b", "state": "PROPOSED",
                           "policyOutcome": "AUTO_COMMITTED"}, {"id": "c", "state": "SET"}])") {}
};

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

void BM_SequentialProposalReads(benchmark::State& state) {
  SignedIn signedIn;
  const auto client = signedIn.httpClient();
  double longest = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    bench::runLoopUntilReady(bench::readProjectsInTurn(client, signedIn.backend.baseUrl(), "/proposals"));
    longest = std::max(longest, millisecondsSince(start));
  }
  state.counters["max_load_ms"] = longest;
}

BENCHMARK(BM_OpenProposalsOf50Projects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SequentialProposalReads)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
