/*
 * Tests two card actions, consolidating an order-pool group and issuing a report, from the press
 * to the toast, the log entry and the reload of the data on show. Tests that check reloads first
 * watch and load the providers, then clear the record in `reloads`, and only then press. The press
 * returns a task that runUntilComplete drives to its end, and pumpEvents then lets pending events
 * run before the reloads are compared. While an action runs, another press for the same subject
 * comes back ready and posts nothing.
 */
#include "hub/providers/finance_card_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace cadix::finance_card_actions_test {
namespace {

using tessarel::test::runUntilComplete;

constexpr const char* kConsolidate = "/go-api/pm/order-pool/consolidate";
// The report id is "rep/1"; its slash has to be percent-encoded as %2F, or it would split the id
// into two path segments.
constexpr const char* kIssue = "/go-api/finance/reports/rep%2F1/issue";

class FinanceCardActionsTest : public test::FinanceProviderTest {
 protected:
  FinanceCardActionsTest() {
    tessarel::test::useTelemetryInThisTest();
    answer("/go-api/finance/order-pool", R"({"groups": [{"groupKey": "g1", "projectIds": ["p1", "p2"]}]})");
    answer("/go-api/finance/reports", R"({"reports": [{"id": "rep/1", "status": "DRAFT"}]})");
    for (const char* project : {"p1", "p2"}) {
      answer(std::string("/go-api/finance/projects/") + project + "/purchase-orders", "[]");
      answer(std::string("/go-api/finance/projects/") + project + "/money-state", "{}");
    }
  }

  // Empty until a toast has been shown, so tests can also check that none appeared.
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  int posts(const char* path) { return countsByPath()[path]; }

  // Loads and watches the pool and both projects' purchase orders and money state.
  void watchPoolAndProjects() {
    // The first argument is the text that lands in `reloads`, so the expected lists in the tests
    // must use these exact labels.
    watchReloads("pool", cadixOrderPoolProvider(CadixOrderPoolKey{}));
    watchReloads("orders p1", cadixFinancePurchaseOrdersProvider("p1"));
    watchReloads("money p1", cadixFinanceMoneyStateProvider("p1"));
    watchReloads("orders p2", cadixFinancePurchaseOrdersProvider("p2"));
    watchReloads("money p2", cadixFinanceMoneyStateProvider("p2"));
    (void)loaded(cadixOrderPoolProvider(CadixOrderPoolKey{}));
    for (const char* project : {"p1", "p2"}) {
      (void)loaded(cadixFinancePurchaseOrdersProvider(project));
      (void)loaded(cadixFinanceMoneyStateProvider(project));
    }
    // Clearing comes last so that the first loads are not counted as reloads. A provider loaded
    // after this point would show up in the expected lists.
    reloads.clear();
  }
};

TEST(FinanceCardActionToastTest, TheConsolidationToastCountsOrdersAndJobsOrSaysItWasPreparedBefore) {
  // The job count is the length of projectIds, repeats included: p1, p2, p2 reads as 3 jobs.
  // alreadyConsolidated outranks the order count, so the last row ignores its 1 created order.
  const struct {
    const char* label;
    CadixOrderPoolGroup group;
    CadixToastEvent toast;
  } cases[] = {
      {"one order, two jobs",
       {.materialName = "Roof sheet", .projectIds = {"p1", "p2"}, .createdPurchaseOrders = 1},
       {"Prepared Roof sheet", "1 draft purchase order created across 2 jobs."}},
      {"several orders",
       {.materialName = "Roof sheet", .projectIds = {"p1", "p2", "p2"}, .createdPurchaseOrders = 3},
       {"Prepared Roof sheet", "3 draft purchase orders created across 3 jobs."}},
      {"none created",
       {.materialName = "M", .projectIds = {"p1"}},
       {"Prepared M", "0 draft purchase orders created across 1 jobs."}},
      {"already consolidated, whatever the count",
       {.materialName = "M", .projectIds = {"p1", "p2"}, .createdPurchaseOrders = 1, .alreadyConsolidated = true},
       {"Consolidation already prepared", "The existing draft purchase orders are ready for review."}},
  };
  for (const auto& row : cases) EXPECT_EQ(orderPoolConsolidatedToast(row.group), row.toast) << row.label;
}

TEST_F(FinanceCardActionsTest, AConsolidationPostsTheKeyOnceThenRefreshesThePoolAndEachReturnedProject) {
  answer("POST", kConsolidate,
         R"({"groupKey": "g1", "materialName": "Roof sheet", "projectIds": ["p1", "p2"], "createdPurchaseOrders": 1})");
  watchPoolAndProjects();
  // Drops the requests made while loading, so that the consolidation post is the first one
  // recorded when its body is checked below.
  backend_.clearRequests();
  std::vector<std::string> labels;
  // The callback runs on changes and not on binding, so the labels collected are the running one
  // followed by the idle one, without the label shown at the start.
  test::BoundController action(container_, orderPoolConsolidateActionProvider("g1"),
                               [&labels](OrderPoolConsolidateAction& shown) { labels.push_back(shown.label()); });
  EXPECT_EQ(action->label(), "Consolidate");
  // The task is held undriven so that the second press falls while the first is still running.
  auto first = action->consolidate();
  EXPECT_TRUE(action->consolidate().isReady()) << "a second press while one runs sends nothing";
  runUntilComplete(first);
  tessarel::test::pumpEvents();
  ASSERT_EQ(posts(kConsolidate), 1);
  EXPECT_EQ(backend_.requests().front().body, R"({"groupKey":"g1"})");
  EXPECT_EQ(labels, (std::vector<std::string>{"Consolidating\u2026", "Consolidate"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Prepared Roof sheet", "1 draft purchase order created across 2 jobs."}));
  // The pool comes first, then the orders and money state of each project named in the reply.
  EXPECT_EQ(reloads, (std::vector<std::string>{"pool", "orders p1", "money p1", "orders p2", "money p2"}));
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Order-pool consolidate done for g1"));
}

TEST_F(FinanceCardActionsTest, AFailedConsolidationIsLoggedAndToastedRefreshesNothingAndTheNextPressPostsAgain) {
  const struct {
    const char* label;
    unsigned status;
    const char* body;
    // Null where the exact wording is not fixed; such a row only checks that the subtitle is not
    // empty.
    const char* subtitle;
  } cases[] = {
      {"a server error", 500, R"({"message": "ledger offline"})", nullptr},
      {"a reply that is no object", 200, "[]", "Consolidation returned no group"},
      {"an empty reply", 200, "", "Consolidation returned no group"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    answer("POST", kConsolidate, row.body, row.status);
    // Run again for each row, which also empties `reloads`, so that a reload can be traced to the
    // row that caused it.
    watchPoolAndProjects();
    backend_.clearRequests();
    test::BoundController action(container_, orderPoolConsolidateActionProvider("g1"));
    runUntilComplete(action->consolidate());
    tessarel::test::pumpEvents();
    // An assertion rather than an expectation, because the lines below dereference the toast.
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->title, "Consolidation failed");
    if (row.subtitle) {
      EXPECT_EQ(toast()->subtitle, row.subtitle);
    }
    EXPECT_FALSE(toast()->subtitle.empty());
    EXPECT_TRUE(tessarel::test::recordedOrLogged("Order-pool consolidate failed for g1: "));
    EXPECT_TRUE(reloads.empty()) << testing::PrintToString(reloads);
    EXPECT_FALSE(action->running());
    // Moves the test clock a minute ahead so that a retry on a timer would have had time to fire;
    // the count must still be 1.
    clock_.advance(std::chrono::seconds(60));
    tessarel::test::pumpEvents();
    EXPECT_EQ(posts(kConsolidate), 1) << "never repeated by the container";
    // The failure has to leave the action idle, or this press would be ignored as one made during
    // a run. The count goes from 1 to 2 because the requests were cleared at the start of the row.
    runUntilComplete(action->consolidate());
    EXPECT_EQ(posts(kConsolidate), 2) << "the next press sends a new request";
  }
}

TEST_F(FinanceCardActionsTest, ACardGoneBeforeTheAnswerShowsNothingWhileThePoolStillRefreshes) {
  // The reply names only p1, so the reloads of p2 expected at the end show that the refresh does
  // not stop at the returned projects.
  answer("POST", kConsolidate, R"({"groupKey": "g1", "projectIds": ["p1"], "createdPurchaseOrders": 1})");
  watchPoolAndProjects();
  // Held by pointer so that the test can end the binding before the answer arrives, as when a card
  // is removed. The decltype call only names the provider's type and is not evaluated.
  auto card = std::make_unique<test::BoundController<decltype(orderPoolConsolidateActionProvider(std::string()))>>(
      container_, orderPoolConsolidateActionProvider("g1"));
  auto running = (*card)->consolidate();
  card->release();
  card.reset();
  // The task can still be driven to its end after the card is gone, which is what lets the refresh
  // happen.
  runUntilComplete(running);
  tessarel::test::pumpEvents();
  EXPECT_FALSE(toast());
  // The purchase orders raised: the pool and every project's orders and money state shown follow.
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"money p1", "money p2", "orders p1", "orders p2", "pool"}));
  EXPECT_FALSE(container_.exists(orderPoolConsolidateActionProvider("g1"))) << "nothing holds the action any more";
}

TEST_F(FinanceCardActionsTest, OneActionPerSubjectWhichACardMadeAnewFindsRunning) {
  answer("POST", kIssue, R"({"id": "rep/1", "title": "T"})");
  answer("POST", "/go-api/finance/reports/rep2/issue", R"({"id": "rep2", "title": "Second"})");
  test::BoundController first(container_, reportIssueActionProvider("rep/1"));
  test::BoundController other(container_, reportIssueActionProvider("rep2"));
  // Compares addresses, so it tests identity and not equal content.
  EXPECT_NE(&*first, &*other) << "one action per report";
  auto issuing = first->issue();
  // Released while the post is still open. The binding made next for the same id must find that
  // run, so the running state belongs to the action and not to the card.
  first.release();
  test::BoundController again(container_, reportIssueActionProvider("rep/1"));
  EXPECT_TRUE(again->running());
  // This report is never issued, so its idle state shows that running is tracked per report.
  EXPECT_FALSE(other->running());
  EXPECT_TRUE(again->issue().isReady()) << "the card made anew sends nothing more";
  runUntilComplete(issuing);
  EXPECT_EQ(posts(kIssue), 1);
  EXPECT_EQ(toast()->title, "Approved & issued \u2014 T");
}

TEST_F(FinanceCardActionsTest, IssuingPostsWithoutABodyOnceAndToastsTheTitleTheServerReturns) {
  // The "json" delimiter is needed because the title ends in a parenthesis followed by a quote,
  // which would close a plain raw string early.
  answer("POST", kIssue, R"json({"id": "rep/1", "title": "March report (final)", "status": "ISSUED"})json");
  watchReloads("reports", cadixFinanceReportsProvider);
  (void)loaded(cadixFinanceReportsProvider);
  reloads.clear();
  int changes = 0;
  test::BoundController action(container_, reportIssueActionProvider("rep/1"),
                               [&changes](ReportIssueAction&) { ++changes; });
  auto first = action->issue();
  EXPECT_TRUE(action->running());
  EXPECT_TRUE(action->issue().isReady());
  runUntilComplete(first);
  tessarel::test::pumpEvents();
  ASSERT_EQ(posts(kIssue), 1);
  EXPECT_EQ(backend_.requests().back().body, "");
  // One change when the run starts and one when it ends; the ignored second press must not add a
  // third.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(toast(),
            (CadixToastEvent{"Approved & issued \u2014 March report (final)", "The report now carries your name."}));
  EXPECT_EQ(reloads, std::vector<std::string>{"reports"});
}

TEST_F(FinanceCardActionsTest, AFailedIssueLeavesTheListAloneAndToastsReportNotIssued) {
  const struct {
    unsigned status;
    const char* body;
    const char* subtitle;
  } cases[] = {{200, "[1]", "Report issue returned no body"}, {409, R"({"message": "already issued"})", nullptr}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.body);
    answer("POST", kIssue, row.body, row.status);
    watchReloads("reports", cadixFinanceReportsProvider);
    (void)loaded(cadixFinanceReportsProvider);
    reloads.clear();
    test::BoundController action(container_, reportIssueActionProvider("rep/1"));
    runUntilComplete(action->issue());
    tessarel::test::pumpEvents();
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->title, "Report not issued");
    if (row.subtitle) {
      EXPECT_EQ(toast()->subtitle, row.subtitle);
    }
    EXPECT_TRUE(tessarel::test::recordedOrLogged("Report issue failed for rep/1: "));
    // The report did not change, so the list must not be fetched again.
    EXPECT_TRUE(reloads.empty());
    EXPECT_FALSE(action->running());
  }
}

}  // namespace
}  // namespace cadix::finance_card_actions_test
