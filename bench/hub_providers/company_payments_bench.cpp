// The company's payments and payables over 50 projects behind a loopback backend that answers every project read
// after 100 ms (the project list at once).
// - BM_CompanyPaymentsOf50Projects and BM_CompanyPayablesOf50Projects: each holder's whole load, reading up to six
//   projects at a time; max_load_ms must stay within 1.5 s, max_in_flight within 6, and the result must be the one
//   reading in turn gives (the twelve newest payments in project order among equals, every payable project in list
//   order among equals), without the partial mark;
// - BM_SequentialPaymentReads: the 50 payment lists one after another through the same client (at least 5 s).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/hub_providers/slow_project_backend.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/company_payments_providers.h"
#include "hub/providers/project_notifier.h"

namespace {

using namespace tessarel;
using bench::kSlowProjects;
using bench::maxInFlight;
using bench::millisecondsSince;
using Steady = std::chrono::steady_clock;

struct SignedIn : bench::SlowProjectBackend {
  SignedIn() : SlowProjectBackend(R"([{"id": "pay", "amount": 100, "paidAt": "2026-03-01T00:00:00Z"}])") {
    backend.onPrefix("GET", "/go-api/finance/projects/", [](const test::FakeRequest&) {
      return bench::after100Ms(R"({"payable": 1000, "payableInvoices": 1})", 200);
    });
    (void)httpClient();
    (void)bench::runLoopUntilReady(container.future(cadix::projectProvider));
  }
};

bool inProjectOrder(const std::vector<std::string>& ids, std::size_t count) {
  if (ids.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (ids[i] != "prj-" + std::to_string(i)) return false;
  }
  return true;
}

void BM_CompanyPaymentsOf50Projects(benchmark::State& state) {
  SignedIn signedIn;
  double longest = 0;
  maxInFlight = 0;
  for (auto _ : state) {
    signedIn.container.invalidate(cadix::cadixCompanyPaymentsProvider);
    const auto start = Steady::now();
    const cadix::CompanyPayments company =
        bench::runLoopUntilReady(signedIn.container.future(cadix::cadixCompanyPaymentsProvider));
    longest = std::max(longest, millisecondsSince(start));
    std::vector<std::string> projects;
    for (const cadix::CompanyPayment& payment : company.payments) projects.push_back(payment.projectId);
    if (!inProjectOrder(projects, 12) || company.partial) state.SkipWithError("the payments differ");
  }
  state.counters["max_load_ms"] = longest;
  state.counters["max_in_flight"] = maxInFlight;
}

void BM_CompanyPayablesOf50Projects(benchmark::State& state) {
  SignedIn signedIn;
  double longest = 0;
  maxInFlight = 0;
  for (auto _ : state) {
    signedIn.container.invalidateFamily(cadix::cadixFinanceMoneyStateProvider);
    signedIn.container.invalidate(cadix::cadixCompanyPayablesProvider);
    const auto start = Steady::now();
    const cadix::CompanyPayables company =
        bench::runLoopUntilReady(signedIn.container.future(cadix::cadixCompanyPayablesProvider));
    longest = std::max(longest, millisecondsSince(start));
    std::vector<std::string> projects;
    for (const cadix::CompanyPayableProject& project : company.projects) projects.push_back(project.projectId);
    if (!inProjectOrder(projects, kSlowProjects) || company.partial) state.SkipWithError("the payables differ");
  }
  state.counters["max_load_ms"] = longest;
  state.counters["max_in_flight"] = maxInFlight;
}

void BM_SequentialPaymentReads(benchmark::State& state) {
  SignedIn signedIn;
  const auto client = signedIn.httpClient();
  double longest = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    bench::runLoopUntilReady(bench::readProjectsInTurn(client, signedIn.backend.baseUrl(), "/payments"));
    longest = std::max(longest, millisecondsSince(start));
  }
  state.counters["max_load_ms"] = longest;
}

BENCHMARK(BM_CompanyPaymentsOf50Projects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompanyPayablesOf50Projects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SequentialPaymentReads)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
