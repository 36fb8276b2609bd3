/*
 * Checks how proposals are listed and previewed, and what is read again once one is decided. List
 * and preview are kept per key, so repeated reads cost one request until a published change makes
 * the list stale. The decision test watches many providers, settles them, decides through the API
 * and then publishes the decision. It compares both the providers that reloaded and the number of
 * requests for each path.
 */
#include "hub/providers/cadix_proposal_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_cascade_providers.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/proposal_review_controller.h"
#include "hub/src/cadix_proposals_api.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::proposal_providers_test {
namespace {

class CadixProposalProvidersTest : public test::FinanceProviderTest {};

TEST_F(CadixProposalProvidersTest, TheProposalListIsFetchedOncePerProjectAndAgainAfterAProposalChanged) {
  answer("/go-api/pm/projects/p 1/proposals", R"([{"id": "d1", "state": "SET"}, {"id": "d2"}])");
  EXPECT_EQ(loaded(proposalProvider("p 1")).size(), 2u);
  EXPECT_EQ(loaded(proposalProvider("p 1")).at(0).state, ProposalState::set);
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /go-api/pm/projects/p%201/proposals"});
  // The change names a kind and a proposal id but no project, and still makes the next read of
  // this project's list fetch again.
  tessarel::platform::publishChange(container_, {record_kind::proposal, "d2"});
  (void)loaded(proposalProvider("p 1"));
  EXPECT_EQ(backend_.requests().size(), 2u);
  EXPECT_EQ(proposalProvider("p1").name(), "proposalProvider(p1)");
}

TEST_F(CadixProposalProvidersTest, TheCascadePreviewPostsOncePerProposal) {
  answer("POST", "/go-api/pm/proposals/d1/cascade-preview", R"({"effects": [{"severity": "BAD"}]})");
  answer("POST", "/go-api/pm/proposals/d2/cascade-preview", R"({"effects": []})");
  // The preview is fetched with a POST but kept like any read: asking twice for d1 sends one
  // request, while d2 has an entry of its own.
  EXPECT_EQ(loaded(cadixCascadePreviewProvider("d1")).at(0).severity, CadixCascadeEffectSeverity::bad);
  EXPECT_EQ(loaded(cadixCascadePreviewProvider("d1")).size(), 1u);
  EXPECT_TRUE(loaded(cadixCascadePreviewProvider("d2")).empty());
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST /go-api/pm/proposals/d1/cascade-preview",
                                              "POST /go-api/pm/proposals/d2/cascade-preview"}));
}

TEST_F(CadixProposalProvidersTest, ADecisionRereadsWhatACommittedValueChangesEachOnce) {
  answer("/go-api/pm/projects/p1/issues", "[]");
  answer("/go-api/pm/projects/p1/schedule", "{}");
  answer("/go-api/pm/projects", "[]");
  answer("/go-api/pm/awaiting", "{}");
  answer("/go-api/finance/projects/p1/money-state", "{}");
  // The lists a decision must leave alone are answered too, since they are watched and load once
  // before it.
  for (const char* tail : {"purchase-orders", "supplier-invoices", "payments", "daily-logs"}) {
    answer(std::string("/go-api/finance/projects/p1/") + tail, "[]");
  }
  answer("POST", "/go-api/pm/proposals/d1/decision", R"({"id": "dec1"})");
  watchReloads("awaiting", cadixAwaitingProvider);
  watchReloads("issues", issueProvider("p1"));
  watchReloads("schedule", cadixScheduleProjectionProvider("p1"));
  watchReloads("lineItems", cadixFinanceLineItemsProvider("p1"));
  watchReloads("money", cadixFinanceMoneyStateProvider("p1"));
  watchReloads("orders", cadixFinancePurchaseOrdersProvider("p1"));
  watchReloads("invoices", cadixFinanceSupplierInvoicesProvider("p1"));
  watchReloads("payments", cadixFinancePaymentsProvider("p1"));
  watchReloads("logs", cadixFinanceDailyLogsProvider("p1"));
  watchReloads("bundle", cadixFinanceProjectBundleProvider("p1"));
  watchReloads("projects", projectProvider);
  watchReloads("myTasks", myTasksProvider);
  watchReloads("todaysTasks", todaysTasksProvider);
  (void)loaded(cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixFinanceLineItemsProvider("p1"));
  // Every first load has to be over before the clearing, or its reload and request would be
  // counted as the decision's.
  tessarel::test::pumpEvents();
  reloads.clear();
  backend_.clearRequests();

  // Deciding and publishing are separate steps in this order: the rereads are set off only after
  // the backend has answered the decision.
  const std::shared_ptr<CadixProposalsApi> api = loaded(cadixProposalsApiProvider);
  (void)tessarel::test::runUntilComplete(api->decide("d1", ProposalGesture::approve));
  publishProposalDecision(container_, "p1", "d1", ProposalGesture::approve);
  tessarel::test::pumpEvents();
  (void)loaded(cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixFinanceLineItemsProvider("p1"));
  // Lets the remaining requests finish, so that the counts below are final.
  tessarel::test::runUntilIdle();
  std::ranges::sort(reloads);
  // What a committed value changes, and not the project's orders, invoices, payments or logs.
  EXPECT_EQ(reloads, (std::vector<std::string>{"awaiting", "bundle", "issues", "lineItems", "money", "myTasks",
                                               "projects", "schedule", "todaysTasks"}));
  // The issue store and the finance line items read the same path.
  for (const auto& [path, count] : countsByPath()) {
    // The counts start before the decision, so its own POST is among the paths expected once. A
    // second request for any path but the issues would mean that one publish made the same data
    // load twice.
    EXPECT_EQ(count, path == "/go-api/pm/projects/p1/issues" ? 2 : 1) << path;
  }
}

}  // namespace
}  // namespace cadix::proposal_providers_test
