/*
 * Covers a project's invoices, purchase orders, claims and retentions, and the writes that change
 * them. Reads are checked for the path they ask and for how they treat odd answers. Writes are
 * checked for the body they post, the toast they leave and the lists they cause to reload. Amount
 * writes and ledger actions turn a failure into a toast, while deletes let it reach the caller.
 * Reload checks first load the watched lists, pump the loop and clear reloads, so that only the
 * write's effects are counted.
 */
#include "hub/providers/cadix_project_money_providers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/finance_provider_test_support.h"

namespace cadix::project_money_providers_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

class CadixProjectMoneyProvidersTest : public test::FinanceProviderTest {
 protected:
  // Holds the latest toast only, so a test that runs several writes has to check after each one.
  [[nodiscard]] std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // The index counts requests since the last clearRequests(), reads included; at() throws if there
  // is no such request.
  [[nodiscard]] std::string bodyOf(std::size_t index) const { return backend_.requests().at(index).body; }
  // A future that fails throws out of the run, so using this for a write also asserts that the
  // write handles its own errors.
  void run(tessarel::platform::Future<void> future) { tessarel::test::runUntilComplete(std::move(future)); }
  // Looks up the same key the write itself is tracked under, built from the kind of write and the
  // record's id.
  [[nodiscard]] bool isRunning(MoneyWrite write, const std::string& id) {
    return container_.notifier(cadixMoneyWritesProvider).running(moneyWriteKey(write, id));
  }
};

TEST_F(CadixProjectMoneyProvidersTest, TheInvoicesAskForTheirTypeAndTheListsReadBareArraysOnly) {
  // The string "x" is skipped, leaving two invoices of three elements, and the lower-case status
  // is read as POSTED.
  answer("/go-api/pm/projects/p 1/invoices", R"([{"id": "i1", "status": "posted"}, "x", {"id": "i2"}])");
  // An object that wraps its rows in items is not unwrapped: po1 is ignored and the list comes
  // back empty.
  answer("/go-api/pm/projects/p1/purchase-orders", R"({"items": [{"id": "po1"}]})");
  const auto invoices = loaded(cadixProjectInvoicesProvider(ProjectInvoicesKey{"SUPPLIER", "p 1"}));
  ASSERT_EQ(invoices.size(), 2u);
  EXPECT_EQ(invoices[0].status, "POSTED");
  (void)loaded(cadixProjectInvoicesProvider(ProjectInvoicesKey{"", "p 1"}));
  EXPECT_TRUE(loaded(cadixProjectPurchaseOrdersProvider("p1")).empty());
  // An empty invoice type leaves the query parameter out altogether, and is an entry of its own
  // beside SUPPLIER.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/pm/projects/p%201/invoices?invoiceType=SUPPLIER",
                                              "GET /go-api/pm/projects/p%201/invoices",
                                              "GET /go-api/pm/projects/p1/purchase-orders"}));
  EXPECT_EQ(cadixProjectInvoicesProvider(ProjectInvoicesKey{"SUPPLIER", "p1"}).name(),
            "cadixProjectInvoicesProvider(SUPPLIER/p1)");

  // An empty body reads as an empty list, but text that is not JSON is an error.
  answer("/go-api/pm/projects/p2/purchase-orders", "");
  EXPECT_TRUE(loaded(cadixProjectPurchaseOrdersProvider("p2")).empty());
  answer("/go-api/pm/projects/p3/purchase-orders", "not json");
  EXPECT_THROW((void)loaded(cadixProjectPurchaseOrdersProvider("p3")), std::exception);
}

TEST_F(CadixProjectMoneyProvidersTest, ClaimsAndRetentionsAreACacheApartFromTheFinanceCentres) {
  answer("/go-api/pm/projects/p1/claims", R"([{"id": "c1", "status": "certified"}])");
  answer("/go-api/pm/projects/p1/retentions", R"([{"id": "r1", "heldAmount": 500}])");
  EXPECT_TRUE(loaded(cadixProjectClaimsProvider("p1")).at(0).isCertified());
  // Nothing has been released, so the whole 500 held is outstanding.
  EXPECT_EQ(loaded(cadixProjectRetentionsProvider("p1")).at(0).outstanding, 500);
  (void)loaded(cadixFinanceClaimsProvider("p1"));
  // Taken once both claims providers have loaded. If they shared an entry, the invalidation below
  // would make the next project read send a request and change the counts.
  const auto before = countsByPath();
  container_.invalidate(cadixFinanceClaimsProvider("p1"));
  (void)loaded(cadixProjectClaimsProvider("p1"));
  EXPECT_EQ(countsByPath(), before);
}

TEST_F(CadixProjectMoneyProvidersTest, AmountWritesPostTheirBodyInvalidateTheirListAndToast) {
  answer("/go-api/pm/projects/p1/claims", "[]");
  // The release row below needs this list: it is read before the release, and 500 outstanding just
  // allows a release of 500.
  answer("/go-api/pm/projects/p1/retentions", R"([{"id": "r1", "heldAmount": 500}])");
  answer("POST", "/go-api/pm/projects/p1/retentions", R"({"id": "r2"})");
  answer("POST", "/go-api/pm/projects/p1/claims", R"({"id": "c2"})");
  answer("POST", "/go-api/pm/claims/c1/certify", R"({"id": "c1"})");
  answer("POST", "/go-api/pm/retentions/r1/release", R"({"id": "r1"})");
  watchReloads("claims", cadixProjectClaimsProvider("p1"));
  watchReloads("retentions", cadixProjectRetentionsProvider("p1"));
  tessarel::test::pumpEvents();
  reloads.clear();

  // The write is stored as a function so that it starts inside the loop, after the row's clearing,
  // and not while the table is being built.
  const struct {
    std::function<tessarel::platform::Future<void>()> write;
    const char* path;
    const char* body;
    const char* toast;
    const char* reload;
  } cases[] = {
      {[&] { return holdProjectRetention(container_, "p1", 250); }, "/go-api/pm/projects/p1/retentions",
       R"({"heldAmount":250})", "Retention recorded", "retentions"},
      {[&] { return createProjectClaim(container_, "p1", 1500); }, "/go-api/pm/projects/p1/claims",
       R"({"claimedAmount":1500})", "Claim created", "claims"},
      {[&] { return certifyProjectClaim(container_, "p1", "c1", 1); }, "/go-api/pm/claims/c1/certify",
       R"({"certifiedAmount":1})", "Claim certified", "claims"},
      {[&] { return releaseProjectRetention(container_, "p1", "r1", 500); }, "/go-api/pm/retentions/r1/release",
       R"({"releasedAmount":500})", "Retention released", "retentions"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    // Cleared for each row, or a request or reload left by an earlier row could satisfy this one.
    backend_.clearRequests();
    reloads.clear();
    run(row.write());
    tessarel::test::pumpEvents();
    // The POST is searched for by method and path because its position varies: a release reads the
    // retentions first, and watched lists fetch again afterwards.
    const auto post = std::ranges::find_if(backend_.requests(), [&row](const FakeRequest& request) {
      return request.method == "POST" && request.path == row.path;
    });
    ASSERT_NE(post, backend_.requests().end());
    // Both sides are parsed, so spacing and key order in the body do not matter.
    EXPECT_EQ(Json::parse(post->body), Json::parse(row.body));
    EXPECT_EQ(toast(), (CadixToastEvent{row.toast, ""}));
    // Asks only that the row's list is among the reloads; other reloads do not fail this test.
    EXPECT_NE(std::find(reloads.begin(), reloads.end(), row.reload), reloads.end());
  }
}

TEST_F(CadixProjectMoneyProvidersTest, AReleaseIsCheckedAgainstTheRetentionsReadAgain) {
  answer("/go-api/pm/projects/p1/retentions", R"([{"id": "r1", "heldAmount": 500}])");
  answer("POST", "/go-api/pm/retentions/r1/release", "{}");
  (void)loaded(cadixProjectRetentionsProvider("p1"));
  // Someone else released 200 since the card was drawn.
  answer("/go-api/pm/projects/p1/retentions", R"([{"id": "r1", "heldAmount": 500, "releasedAmount": 200}])");
  backend_.clearRequests();
  // The fresh list leaves 500 - 200 = 300 outstanding, so 301 is refused after the GET and nothing
  // is posted. Checked against the list loaded earlier, with 500 outstanding, it would have gone
  // through.
  run(releaseProjectRetention(container_, "p1", "r1", 301));
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /go-api/pm/projects/p1/retentions"});
  EXPECT_EQ(toast(), (CadixToastEvent{"Release exceeds outstanding retention", ""}));

  // Exactly the outstanding 300 is allowed. The POST is looked for at the back, as the list is
  // read before it.
  run(releaseProjectRetention(container_, "p1", "r1", 300));
  EXPECT_EQ(sent().back(), "POST /go-api/pm/retentions/r1/release");
  EXPECT_EQ(toast(), (CadixToastEvent{"Retention released", ""}));

  backend_.clearRequests();
  // An id that the fresh list does not hold ends the write after the read, again without a POST.
  run(releaseProjectRetention(container_, "p1", "gone", 1));
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /go-api/pm/projects/p1/retentions"});
}

TEST_F(CadixProjectMoneyProvidersTest, AFailedWriteIsToastedWithItsErrorAndInvalidatesNothing) {
  answer("/go-api/pm/projects/p1/claims", "[]");
  answer("POST", "/go-api/pm/projects/p1/claims", R"({"message": "nope"})", 400);
  watchReloads("claims", cadixProjectClaimsProvider("p1"));
  tessarel::test::pumpEvents();
  reloads.clear();
  // The 400 does not throw here: the write catches it and reports it as a toast with the error in
  // the subtitle.
  run(createProjectClaim(container_, "p1", 100));
  tessarel::test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Claim not created");
  EXPECT_FALSE(toast()->subtitle.empty());
  EXPECT_TRUE(reloads.empty());
  EXPECT_EQ(countsByPath()["/go-api/pm/projects/p1/claims"], 2);  // the list, and the one POST: no retry
}

TEST_F(CadixProjectMoneyProvidersTest, OnePushPerInvoiceRunsAtATime) {
  FakeHold hold;
  // The handler's copy of the hold shares its state with the test's own, which is how the test can
  // count held requests and release them.
  backend_.on("POST", "/go-api/pm/invoices/i1/ledger-sync",
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"status": "QUEUED"})", .hold = hold}; });
  const ProjectInvoice invoice = ProjectInvoice::fromJson(Json::parse(R"({"id": "i1", "status": "POSTED"})"));
  tessarel::platform::Future<void> first = pushInvoiceToLedger(container_, invoice);
  // The first push must have reached the backend before the second starts, otherwise the two would
  // not overlap.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_TRUE(isRunning(MoneyWrite::ledgerPush, "i1"));
  // Has to finish while the first is still held, since the release comes only afterwards. It
  // therefore neither waits for the first push nor sends a request of its own.
  run(pushInvoiceToLedger(container_, invoice));
  hold.release();
  run(std::move(first));
  EXPECT_EQ(sent(), std::vector<std::string>{"POST /go-api/pm/invoices/i1/ledger-sync"});
  EXPECT_EQ(bodyOf(0), "{}");
  // The invoice was built without a number, so the subtitle says Unnumbered.
  EXPECT_EQ(toast(), (CadixToastEvent{"Pushed to the ledger", "Unnumbered"}));
  // The mark is gone once the push has finished, which leaves the invoice free to be pushed again.
  EXPECT_FALSE(isRunning(MoneyWrite::ledgerPush, "i1"));
}

TEST_F(CadixProjectMoneyProvidersTest, DeletesInvalidateTheirListAndTheMoneyStateAndFailuresPropagate) {
  answer("/go-api/pm/projects/p1/invoices", "[]");
  answer("/go-api/pm/projects/p1/purchase-orders", "[]");
  answer("/go-api/finance/projects/p1/money-state", "{}");
  answer("DELETE", "/go-api/pm/invoices/i1", "");
  answer("DELETE", "/go-api/pm/purchase-orders/po1", "", 500);
  watchReloads("invoices", cadixProjectInvoicesProvider(ProjectInvoicesKey{"SUPPLIER", "p1"}));
  watchReloads("orders", cadixProjectPurchaseOrdersProvider("p1"));
  watchReloads("money", cadixFinanceMoneyStateProvider("p1"));
  tessarel::test::pumpEvents();
  reloads.clear();
  run(deleteProjectInvoice(container_, "p1", "i1"));
  tessarel::test::pumpEvents();
  // Compared without sorting, so the order counts too: invoices first, then money. The purchase
  // orders are watched as well and must stay out.
  EXPECT_EQ(reloads, (std::vector<std::string>{"invoices", "money"}));
  reloads.clear();
  // Unlike the amount writes, a failed delete throws to its caller, and neither the orders nor the
  // money state reload.
  EXPECT_THROW(tessarel::test::runUntilComplete(deleteProjectPurchaseOrder(container_, "p1", "po1")), std::exception);
  tessarel::test::pumpEvents();
  EXPECT_TRUE(reloads.empty());
}

TEST_F(CadixProjectMoneyProvidersTest, ConnectingSendsTheTrimmedTenantOnlyWhenThereIsOne) {
  answer("POST", "/go-api/pm/projects/p1/ledger-connections", R"({"id": "l1"})");
  // Three spaces trim to nothing, so tenantRef is left out of the body instead of being sent
  // empty; " T1 " below is sent as T1.
  EXPECT_TRUE(tessarel::test::runUntilComplete(connectProjectLedger(container_, "p1", "xero", "   ")));
  EXPECT_TRUE(tessarel::test::runUntilComplete(connectProjectLedger(container_, "p1", "qbo", " T1 ")));
  EXPECT_EQ(Json::parse(bodyOf(0)), Json::parse(R"({"provider": "xero"})"));
  EXPECT_EQ(Json::parse(bodyOf(1)), Json::parse(R"({"provider": "qbo", "tenantRef": "T1"})"));
  EXPECT_EQ(toast(), (CadixToastEvent{"Ledger connected", ""}));
  // Replaces the earlier answer for the same path. A refusal makes the call return false and leave
  // a toast, without throwing.
  answer("POST", "/go-api/pm/projects/p1/ledger-connections", "{}", 403);
  EXPECT_FALSE(tessarel::test::runUntilComplete(connectProjectLedger(container_, "p1", "xero", "")));
  EXPECT_EQ(toast()->title, "Could not connect the ledger");
}

TEST_F(CadixProjectMoneyProvidersTest, TheOrderToEditIsTheFinanceRecordOrNone) {
  // Registered under the finance path, not the pm path the project's own order list reads, because
  // the record to edit is looked up there.
  answer("/go-api/finance/projects/p1/purchase-orders", R"([{"id": "po1", "reference": "PO-1"}])");
  const auto found = tessarel::test::runUntilComplete(purchaseOrderToEdit(container_, "p1", "po1"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->reference, "PO-1");
  // An id missing from the list gives an empty optional, not an error.
  EXPECT_FALSE(tessarel::test::runUntilComplete(purchaseOrderToEdit(container_, "p1", "gone")));
}

}  // namespace
}  // namespace cadix::project_money_providers_test
