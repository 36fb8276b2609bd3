/*
 * Tests the finance providers beyond the basic project lists: approvals, audit events, cashflow,
 * ledger state, the order pool, reports, rate patterns and back cost. Replies are registered per
 * path, a provider is loaded through the shared fixture, and the test compares the parsed value
 * and the exact request lines. Much of it pins how tolerant a reader is, because some turn an odd
 * reply into an empty value while the back-cost chart rejects one shape with a type error. The
 * last two tests watch providers and check which of them reload after an invalidation or a
 * published change. They clear the recorded reloads and requests first, so that the initial loads
 * do not count.
 */
#include "hub/providers/cadix_finance_advanced_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::finance_advanced_providers_test {
namespace {

using tessarel::JsonTypeError;

constexpr const char* kFinance = "/go-api/finance/projects/p1";

class CadixFinanceAdvancedProvidersTest : public test::FinanceProviderTest {};

TEST_F(CadixFinanceAdvancedProvidersTest, EachBoundProviderIsKeyedAndAsksItsCall) {
  answer(std::string(kFinance) + "/approval-routes", R"([{"id": "r1"}])");
  answer(std::string(kFinance) + "/invoices/inv1/approval-status", R"({"invoiceId": "inv1"})");
  answer(std::string(kFinance) + "/audit-events", R"([{"id": "a1"}])");
  answer(std::string(kFinance) + "/cashflow", R"({"buckets": [{"period": "2025-03"}]})");
  answer("/go-api/finance/cashflow", R"([{"period": "2025-03"}, {"period": "2025-04"}])");
  answer("/go-api/pm/invoices/inv1/ledger-sync-status", R"({"syncRecords": [{"id": "s1"}]})");
  EXPECT_EQ(loaded(cadixFinanceApprovalRoutesProvider("p1")).at(0).id, "r1");
  EXPECT_EQ(loaded(cadixFinanceApprovalStatusProvider({.invoiceId = "inv1", .projectId = "p1"})).invoiceId, "inv1");
  // The entity id becomes a query value with its space sent as %20; the next line leaves the id
  // out, and the whole query disappears with it.
  EXPECT_EQ(loaded(cadixFinanceAuditEventsProvider({.entityId = "inv 1", .projectId = "p1"})).size(), 1u);
  EXPECT_EQ(loaded(cadixFinanceAuditEventsProvider({.projectId = "p1"})).size(), 1u);
  EXPECT_EQ(loaded(cadixFinanceProjectCashflowProvider("p1")).size(), 1u);
  EXPECT_EQ(loaded(cadixFinanceCompanyCashflowProvider).size(), 2u);
  EXPECT_EQ(loaded(cadixFinanceLedgerSyncStatusProvider("inv1")).size(), 1u);
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        "GET /go-api/finance/projects/p1/approval-routes",
                        "GET /go-api/finance/projects/p1/invoices/inv1/approval-status",
                        "GET /go-api/finance/projects/p1/audit-events?entityId=inv%201",
                        "GET /go-api/finance/projects/p1/audit-events", "GET /go-api/finance/projects/p1/cashflow",
                        "GET /go-api/finance/cashflow", "GET /go-api/pm/invoices/inv1/ledger-sync-status"}));
  // The names tell the keys of a family apart. A missing part still gets a mark: "-" for an audit
  // query without an entity and "company" for an order pool without a project.
  const struct {
    std::string name;
    const char* expected;
  } names[] = {
      {cadixFinanceApprovalStatusProvider({.invoiceId = "inv1", .projectId = "p1"}).name(),
       "cadixFinanceApprovalStatusProvider(inv1/p1)"},
      {cadixFinanceAuditEventsProvider({.projectId = "p1"}).name(), "cadixFinanceAuditEventsProvider(-/p1)"},
      {cadixFinanceClaimsProvider("p1").name(), "cadixFinanceClaimsProvider(p1)"},
      {cadixFinanceRetentionsProvider("p1").name(), "cadixFinanceRetentionsProvider(p1)"},
      {cadixFinanceVariationsProvider("p1").name(), "cadixFinanceVariationsProvider(p1)"},
      {cadixFinanceBackCostProvider("p1").name(), "cadixFinanceBackCostProvider(p1)"},
      {cadixFinanceForecastProvider("p1").name(), "cadixFinanceForecastProvider(p1)"},
      {cadixFinanceLedgerConnectionsProvider("p1").name(), "cadixFinanceLedgerConnectionsProvider(p1)"},
      {cadixFinanceLedgerSyncStatusProvider("inv1").name(), "cadixFinanceLedgerSyncStatusProvider(inv1)"},
      {cadixOrderPoolProvider({}).name(), "cadixOrderPoolProvider(company)"},
      {cadixFinanceBackCostChartProvider("p1").name(), "cadixFinanceBackCostChartProvider(p1)"},
  };
  for (const auto& row : names) EXPECT_EQ(row.name, row.expected);
}

TEST_F(CadixFinanceAdvancedProvidersTest, TheOrderPoolIsTheCompanysWithoutAProjectIdAndFormEncodesOne) {
  answer("/go-api/finance/order-pool", R"({"groups": [{"groupKey": "g1"}]})");
  answer("/go-api/pm/order-pool", R"([{"groupKey": "g1"}])");
  EXPECT_EQ(loaded(cadixOrderPoolProvider({})).groups.size(), 1u);
  // An empty project id takes the company path just like a missing one, but it is a separate key,
  // so the same path is asked a second time.
  EXPECT_EQ(loaded(cadixOrderPoolProvider({.projectId = ""})).groups.size(), 1u);
  // The project reply is a bare array here, and the reader looks for `groups` inside an object, so
  // the pool is empty rather than an error.
  EXPECT_TRUE(loaded(cadixOrderPoolProvider({.projectId = "p1"})).groups.empty());
  (void)loaded(cadixOrderPoolProvider({.projectId = "p 1&x=2"}));
  // This query is form encoded: "p 1&x=2" becomes "p+1%26x%3D2", so the "&" and "=" inside the id
  // cannot start another parameter. The audit query above writes a space as %20 instead.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/finance/order-pool", "GET /go-api/finance/order-pool",
                                              "GET /go-api/pm/order-pool?projectId=p1",
                                              "GET /go-api/pm/order-pool?projectId=p+1%26x%3D2"}));
}

TEST_F(CadixFinanceAdvancedProvidersTest, ReportsAndPatternsMustSitUnderTheirKeys) {
  // In the first row each list has three entries and yields 2: elements that are not objects are
  // skipped, while the empty object among the patterns still counts. A bare list, a value of the
  // wrong type and an empty body all give 0 without an error.
  const struct {
    const char* reports;
    const char* patterns;
    std::size_t count;
  } cases[] = {
      {R"({"reports": [{"id": "r1"}, 2, {"id": "r2"}]})", R"({"patterns": [{"category": "a"}, {}, "x"]})", 2},
      {R"([{"id": "r1"}])", R"([{"category": "a"}])", 0},
      {R"({"reports": {"id": "r1"}})", R"({"patterns": null})", 0},
      {"", "", 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.reports);
    answer("/go-api/finance/reports", row.reports);
    answer("/go-api/finance/back-cost/patterns", row.patterns);
    container_.invalidate(cadixFinanceReportsProvider);
    container_.invalidate(cadixRatePatternsProvider);
    EXPECT_EQ(loaded(cadixFinanceReportsProvider).size(), row.count);
    EXPECT_EQ(loaded(cadixRatePatternsProvider).size(), row.count);
  }
}

TEST_F(CadixFinanceAdvancedProvidersTest, TheBackCostChartReadsCostTypesAnArrayOrNullOnly) {
  // The chart depends on the supplier invoices, so their path needs a reply even though this test
  // never looks at them.
  answer(std::string(kFinance) + "/supplier-invoices", "[]");
  const std::string chart = std::string(kFinance) + "/back-cost";
  answer(chart, R"({"costTypes": [{"costType": "LABOUR", "budget": 100}, 4, {"costType": "MATERIAL"}]})");
  // The stray 4 is skipped, and a cost type without a budget is still read, which leaves two.
  EXPECT_EQ(loaded(cadixFinanceBackCostChartProvider("p1")).size(), 2u);
  for (const char* body : {R"({"costTypes": null})", "[]", R"({})"}) {
    answer(chart, body);
    container_.invalidate(cadixFinanceBackCostChartProvider("p1"));
    EXPECT_TRUE(loaded(cadixFinanceBackCostChartProvider("p1")).empty()) << body;
  }
  // An object under `costTypes` is the one shape here that fails instead of counting as empty; the
  // error names the key.
  answer(chart, R"({"costTypes": {"LABOUR": 1}})");
  container_.invalidate(cadixFinanceBackCostChartProvider("p1"));
  EXPECT_EQ(
      tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceBackCostChartProvider("p1"))).field(),
      "costTypes");
}

TEST_F(CadixFinanceAdvancedProvidersTest, TheBackCostDetailIsReadByProjectAndAnEmptyOrOtherReplyIsTheEmptyDetail) {
  const std::string path = "/go-api/finance/projects/p%201/back-cost";
  answer(path, R"({"costTypes": [{"costType": "LABOUR", "budget": 99.9}], "displayScale": 1000})");
  const BackCostDetail detail = loaded(backCostDetailProvider("p 1"));
  ASSERT_EQ(detail.costTypes.size(), 1u);
  // The budget is a whole number, and the fraction is cut rather than rounded: 99.9 becomes 99.
  EXPECT_EQ(detail.costTypes[0].budget, 99);
  EXPECT_EQ(detail.displayScale, 1000);
  EXPECT_EQ(backCostDetailProvider("p 1").name(), "backCostDetailProvider(p 1)");
  for (const char* body : {"", "[]", "null"}) {
    answer(path, body);
    container_.invalidate(backCostDetailProvider("p 1"));
    const BackCostDetail empty = loaded(backCostDetailProvider("p 1"));
    EXPECT_TRUE(empty.costTypes.empty()) << body;
    // Without a usable reply the scale is 100, not zero. The first reply's 1000 shows that the
    // backend can override it.
    EXPECT_EQ(empty.displayScale, 100) << body;
  }
  EXPECT_EQ(sent().front(), "GET " + path);
}

TEST_F(CadixFinanceAdvancedProvidersTest, InvalidatingSupplierInvoicesRefetchesAWatchedChartOnce) {
  answer(std::string(kFinance) + "/supplier-invoices", "[]");
  answer(std::string(kFinance) + "/back-cost", R"({"costTypes": []})");
  watchReloads("chart", cadixFinanceBackCostChartProvider("p1"));
  (void)loaded(cadixFinanceBackCostChartProvider("p1"));
  (void)loaded(cadixFinanceSupplierInvoicesProvider("p1"));
  // Drops what the first loads recorded, so the counts below belong to the invalidation alone.
  reloads.clear();
  backend_.clearRequests();

  container_.invalidate(cadixFinanceSupplierInvoicesProvider("p1"));
  tessarel::test::pumpEvents();
  (void)loaded(cadixFinanceSupplierInvoicesProvider("p1"));
  (void)loaded(cadixFinanceBackCostChartProvider("p1"));
  EXPECT_EQ(reloads, std::vector<std::string>{"chart"});
  // The chart is both rebuilt by its dependency and loaded directly, yet its path is asked just
  // once.
  EXPECT_EQ(countsByPath(), (std::map<std::string, int>{{std::string(kFinance) + "/back-cost", 1},
                                                        {std::string(kFinance) + "/supplier-invoices", 1}}));
}

TEST_F(CadixFinanceAdvancedProvidersTest, AChangeRereadsTheReadsThatShowOrSumItsKindAndNoOther) {
  // `reloads` must be written in alphabetical order, because the observed names are sorted before
  // the comparison.
  struct Case {
    const char* kind;
    std::vector<std::string> reloads;
  };
  // A kind reaches its own list and the sums that include it. A payment, for example, moves both
  // cashflows and the command center but not the forecast or the back cost, and an issue touches
  // none of the watched reads.
  const Case cases[] = {
      {record_kind::approvalRoute, {"routes"}},
      {record_kind::forecast, {"forecast"}},
      {record_kind::invoice, {"backCost", "cashflow", "commandCenter", "companyCashflow", "forecast"}},
      {record_kind::purchaseOrder, {"backCost", "commandCenter", "forecast"}},
      {record_kind::payment, {"cashflow", "commandCenter", "companyCashflow"}},
      {record_kind::variation, {"forecast", "variations"}},
      {record_kind::retention, {"retentions"}},
      {record_kind::claim, {"claims"}},
      {record_kind::ledgerConnection, {"ledger"}},
      {record_kind::issue, {}},
  };
  for (const char* tail : {"/approval-routes", "/cashflow"}) answer(std::string(kFinance) + tail, "[]");
  answer(std::string(kFinance) + "/forecast", "{}");
  answer(std::string(kFinance) + "/back-cost", "{}");
  for (const char* tail : {"variations", "retentions", "claims", "ledger-connections"}) {
    answer(std::string("/go-api/pm/projects/p1/") + tail, "[]");
  }
  answer("/go-api/finance/cashflow", "[]");
  answer("/go-api/finance/command-center", "{}");
  watchReloads("routes", cadixFinanceApprovalRoutesProvider("p1"));
  watchReloads("forecast", cadixFinanceForecastProvider("p1"));
  watchReloads("backCost", cadixFinanceBackCostProvider("p1"));
  watchReloads("variations", cadixFinanceVariationsProvider("p1"));
  watchReloads("retentions", cadixFinanceRetentionsProvider("p1"));
  watchReloads("claims", cadixFinanceClaimsProvider("p1"));
  watchReloads("ledger", cadixFinanceLedgerConnectionsProvider("p1"));
  watchReloads("cashflow", cadixFinanceProjectCashflowProvider("p1"));
  watchReloads("companyCashflow", cadixFinanceCompanyCashflowProvider);
  watchReloads("commandCenter", cadixFinanceCommandCenterProvider);
  // Ten providers are watched and each sends one request, so ten requests mean that all the
  // initial loads have gone out.
  tessarel::test::runLoopUntil([this] { return backend_.requests().size() >= 10; });
  for (const Case& c : cases) {
    // Letting the loop run dry before clearing keeps late work of the first loads or of the
    // previous row out of this row's counts.
    tessarel::test::runUntilIdle();
    reloads.clear();
    backend_.clearRequests();
    tessarel::platform::publishChange(container_, {c.kind, "x1"});
    tessarel::test::runUntilIdle();
    std::ranges::sort(reloads);
    EXPECT_EQ(reloads, c.reloads) << c.kind;
    // One request per reload: an invoice change gives five names and must give exactly five
    // requests, so nothing is fetched twice or without a watcher being told.
    EXPECT_EQ(backend_.requests().size(), c.reloads.size()) << c.kind;
  }
}

}  // namespace
}  // namespace cadix::finance_advanced_providers_test
