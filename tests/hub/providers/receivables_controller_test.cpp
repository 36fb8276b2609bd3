/*
 * Covers the receivables work: deleting a payment, saving a project's forecast method, and loading
 * and deciding the queue of quote proposals. The tests run the real providers on a fake backend,
 * so each checks requests on one side and toasts, logs and reloads on the other. Several hold a
 * reply back and drop the view meanwhile, since work already sent must finish and refresh its data
 * without a view. The decision tests build on a second fixture that loads the queue before it
 * binds the controller. Time stands still unless a test moves it, which the pruning of decided
 * cards relies on.
 */
#include "hub/providers/receivables_controller.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/company_payments_providers.h"
#include "hub/providers/quote_intake_queue_provider.h"
#include "platform/json/json_reader.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace cadix::receivables_controller_test {
namespace {

using Method = CadixFinanceForecastMethod;
using tessarel::test::runUntilComplete;

// Compares the start of each buffered line and nothing after it, so the error text that ends a
// failure message can vary.
bool loggedStartingWith(const std::string& prefix) {
  for (const std::string& line : tessarel::test::bufferedLogMessages())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// Auckland in virtual time that moves only when a test moves it; projects prj-1 and prj-2.
class ReceivablesControllerTest : public test::FinanceProviderTest {
 protected:
  ReceivablesControllerTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
    tessarel::test::useTelemetryInThisTest();
    clock_.setAutoAdvance(false);
    // The second project has a blank name and an empty currency, so the queue test can see the
    // fallbacks "Untitled project" and "NZD".
    answer("/go-api/pm/projects", R"([{"id": "prj-1", "name": "Kitchen", "currency": "NZD"},
                                      {"id": "prj-2", "name": "  ", "currency": ""}])");
    answer("/go-api/pm/projects/prj-1/payments", R"([{"id": "pay-1", "amount": 500}])");
    answer("/go-api/pm/projects/prj-2/payments", "[]");
    for (const char* project : {"prj-1", "prj-2"}) {
      answer(std::string("/go-api/finance/projects/") + project + "/money-state", "{}");
    }
    answer("/go-api/finance/ar-register", R"({"items": []})");
  }

  [[nodiscard]] std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // The lines from sent() consist of the method, a space and the path, and the whole line must
  // match.
  [[nodiscard]] int sentCount(const std::string& line) const {
    int count = 0;
    for (const std::string& request : sent()) count += request == line ? 1 : 0;
    return count;
  }
};

// ---- Deleting a payment.

TEST_F(ReceivablesControllerTest, DeletingAPaymentSendsOneDeleteAndRefreshesWhatThePaymentTouched) {
  answer("DELETE", "/go-api/pm/payments/pay-1", "");
  watchReloads("project payments", cadixProjectPaymentsRichProvider("prj-1"));
  watchReloads("company payments", cadixCompanyPaymentsProvider);
  (void)loaded(cadixProjectPaymentsRichProvider("prj-1"));
  (void)loaded(cadixCompanyPaymentsProvider);
  // The first loads are let through and then wiped from both records, so what is left at the end
  // comes from the delete.
  tessarel::test::pumpEvents();
  reloads.clear();
  backend_.clearRequests();

  runUntilComplete(deleteCompanyPayment(container_, "pay-1", "prj-1"));
  tessarel::test::pumpEvents();
  EXPECT_EQ(sentCount("DELETE /go-api/pm/payments/pay-1"), 1);
  // The order in which the two lists reload does not matter, so it is sorted away. The comparison
  // still fails if one is missing or reloads twice.
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"company payments", "project payments"}));
  EXPECT_TRUE(loggedStartingWith("Deleted payment pay-1 on project prj-1"));
}

TEST_F(ReceivablesControllerTest, ADeleteWhoseAskerHasGoneStillRefreshesWhatThePaymentTouched) {
  tessarel::test::FakeHold hold;
  // The handler keeps a copy of the hold, and copies share one state: held() and release() on the
  // local one act on the reply as well.
  backend_.on("DELETE", "/go-api/pm/payments/pay-1",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 204, .hold = hold}; });
  watchReloads("company payments", cadixCompanyPaymentsProvider);
  (void)loaded(cadixCompanyPaymentsProvider);
  tessarel::test::pumpEvents();
  reloads.clear();
  { (void)deleteCompanyPayment(container_, "pay-1", "prj-1"); }
  // The future was thrown away at once, so the request has to go through without an owner. Waiting
  // until it is held proves that it reached the backend before the reply is released.
  tessarel::test::runLoopUntil([&] { return hold.held() == 1; });
  hold.release();
  // There is no future left to wait on, so the reload itself is the sign that the delete has
  // ended.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return !reloads.empty(); }));
  EXPECT_EQ(reloads, (std::vector<std::string>{"company payments"}));
}

TEST_F(ReceivablesControllerTest, AFailedDeleteThrowsAndRefreshesNothing) {
  answer("DELETE", "/go-api/pm/payments/pay-1", R"({"message": "locked"})", 409);
  watchReloads("project payments", cadixProjectPaymentsRichProvider("prj-1"));
  (void)loaded(cadixProjectPaymentsRichProvider("prj-1"));
  tessarel::test::pumpEvents();
  reloads.clear();
  // The failure is passed on to the caller, and the refresh and the log line come after success
  // only. The payment still exists, so the lists on show are still right.
  EXPECT_ANY_THROW(runUntilComplete(deleteCompanyPayment(container_, "pay-1", "prj-1")));
  tessarel::test::pumpEvents();
  EXPECT_TRUE(reloads.empty());
  EXPECT_FALSE(loggedStartingWith("Deleted payment"));
}

// ---- The forecast method.

constexpr const char* kMethodPath = "/go-api/finance/projects/prj-1/forecast-method";

// Manual is the one choice that needs a figure, so picking it shows the field and waits for
// applyManual() to send. Until then the pending choice is shown in place of the saved one.
TEST_F(ReceivablesControllerTest, ManualShowsTheFieldFirstAndSendsTheTypedFigureInCents) {
  answer("PUT", kMethodPath, R"({"method": "MANUAL"})");
  test::BoundController controller(container_, forecastMethodControllerProvider("prj-1"));
  runUntilComplete(controller->choose(4, Method::hybrid));
  EXPECT_EQ(controller->pending(), Method::manual);
  EXPECT_EQ(controller->shown(Method::hybrid), Method::manual);
  EXPECT_TRUE(backend_.requests().empty()) << "choosing manual sends nothing";

  runUntilComplete(controller->applyManual("abc"));
  EXPECT_EQ(toast(), (CadixToastEvent{"Enter a dollar amount", "e.g. 1,779,000"}));
  EXPECT_TRUE(backend_.requests().empty());
  // Three decimals are refused with a hint of their own. Cutting the figure to 1,779,000.50 would
  // save an amount that the user did not type.
  runUntilComplete(controller->applyManual("1,779,000.505"));
  EXPECT_EQ(toast(), (CadixToastEvent{"Enter a dollar amount", "At most two decimals, e.g. 1,779,000.50"}));
  EXPECT_TRUE(backend_.requests().empty()) << "refused, not cut";

  // The currency sign and the commas are dropped, and 1,779,000 dollars become 177,900,000 cents.
  runUntilComplete(controller->applyManual("$1,779,000"));
  const test::FakeRequest& put = onlyRequest();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.rawPath, kMethodPath);
  EXPECT_EQ(put.body, R"({"eacMethod":"MANUAL","manualForecastCents":177900000})");
  EXPECT_FALSE(controller->saving());
  // Once saved, the choice is no longer pending, and the card goes back to showing the method it
  // is given.
  EXPECT_FALSE(controller->pending());
  EXPECT_EQ(toast(), (CadixToastEvent{"Forecast method set", std::string(label(Method::manual))}));
}

TEST_F(ReceivablesControllerTest, TheSavedMethodSendsNothingAndASaveInFlightIgnoresTaps) {
  tessarel::test::FakeHold hold;
  backend_.on("PUT", kMethodPath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"method": "PERFORMANCE"})", .hold = hold};
  });
  test::BoundController controller(container_, forecastMethodControllerProvider("prj-1"));
  // Index 0 is hybrid, which is the saved method already, so there is nothing to send.
  runUntilComplete(controller->choose(0, Method::hybrid));
  EXPECT_FALSE(controller->pending());
  EXPECT_TRUE(backend_.requests().empty());

  auto saving = controller->choose(2, Method::hybrid);
  EXPECT_TRUE(controller->saving());
  // While the reply is held, both ways of saving return finished futures and leave the pending
  // choice as it was. The check at the end finds a single request.
  EXPECT_TRUE(controller->choose(3, Method::hybrid).isReady());
  EXPECT_TRUE(controller->applyManual("5").isReady());
  EXPECT_EQ(controller->pending(), Method::performance);
  hold.release();
  runUntilComplete(saving);
  ASSERT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(backend_.requests().front().body, R"({"eacMethod":"PERFORMANCE"})");
}

TEST_F(ReceivablesControllerTest, ASaveWhoseCardHasGoneReloadsTheForecastAndShowsNothing) {
  tessarel::test::FakeHold hold;
  backend_.on("PUT", kMethodPath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"method": "PERFORMANCE"})", .hold = hold};
  });
  answer("/go-api/finance/projects/prj-1/forecast", R"({"method": "HYBRID"})");
  watchReloads("forecast", cadixFinanceForecastProvider("prj-1"));
  (void)loaded(cadixFinanceForecastProvider("prj-1"));
  tessarel::test::pumpEvents();
  reloads.clear();
  // Held by pointer so that the card can be destroyed in the middle of the save, which a local
  // binding would not allow.
  auto card = std::make_unique<test::BoundController<decltype(forecastMethodControllerProvider(std::string()))>>(
      container_, forecastMethodControllerProvider("prj-1"));
  auto saving = (*card)->choose(2, Method::hybrid);
  card->release();
  card.reset();
  // Lets the container drop whatever is no longer in use. The controller has to survive this
  // because its save is still running.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(container_.exists(forecastMethodControllerProvider("prj-1"))) << "the save holds its controller";
  hold.release();
  runUntilComplete(saving);
  tessarel::test::pumpEvents();
  // The method was saved, so the forecast reloads once, but there is no card left for the toast to
  // speak for.
  EXPECT_FALSE(toast());
  EXPECT_EQ(reloads, (std::vector<std::string>{"forecast"}));
  EXPECT_FALSE(container_.exists(forecastMethodControllerProvider("prj-1"))) << "and lets it go once it ends";
}

TEST_F(ReceivablesControllerTest, AFailedSaveKeepsTheChoiceAndSaysWhy) {
  answer("PUT", kMethodPath, R"({"message": "locked"})", 409);
  test::BoundController controller(container_, forecastMethodControllerProvider("prj-1"));
  runUntilComplete(controller->choose(1, Method::hybrid));
  // The failed choice stays pending, so the card goes on showing what the user picked, and saving
  // is false so that it can be tried again.
  EXPECT_EQ(controller->pending(), Method::oneOffVariance);
  EXPECT_FALSE(controller->saving());
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Forecast method not saved");
  EXPECT_TRUE(loggedStartingWith("setForecastMethod failed for prj-1: "));
}

// ---- The intake queue.

std::string proposalsJson(const std::vector<std::string>& ids, const std::string& extra = "") {
  tessarel::Json list = tessarel::Json::array();
  for (const std::string& id : ids) {
    list.push_back({{"id", id},
                    {"field", "cost"},
                    {"proposedValue", R"({"cents": 12345})"},
                    {"state", "PROPOSED"},
                    {"policyOutcome", "QUEUED"}});
  }
  if (!extra.empty()) {
    for (const tessarel::Json& more : tessarel::Json::parse(extra)) list.push_back(more);
  }
  return list.dump();
}

std::vector<std::string> idsOf(const std::vector<QuoteIntakeItem>& items) {
  std::vector<std::string> ids;
  for (const QuoteIntakeItem& item : items) ids.push_back(item.proposal.id);
  return ids;
}

// Entries that are blocked, suppressed or already decided are left out, but one past its expiry
// stays in. The first project's reply is held, so the second one's arrives earlier and leads the
// queue, whatever their order in the project list. Within a project the order of the reply is
// kept.
TEST_F(ReceivablesControllerTest, TheQueueKeepsOnlyOpenProposalsAndOrdersProjectsByArrival) {
  tessarel::test::FakeHold slow;
  const std::string first = proposalsJson({"a1", "a2"},
                                          R"([{"id": "blocked", "state": "PROPOSED", "policyOutcome": "BLOCKED"},
          {"id": "quiet", "state": "PROPOSED", "policyOutcome": "SUPPRESSED"},
          {"id": "decided", "state": "PROPOSED", "decision": {"gesture": "APPROVE"}},
          {"id": "lapsed", "state": "PROPOSED", "policyOutcome": "QUEUED", "expiresAt": "2020-01-01T00:00:00Z"}])");
  backend_.on("GET", "/go-api/pm/projects/prj-1/proposals",
              [first, slow](const test::FakeRequest&) { return test::FakeResponse{.body = first, .hold = slow}; });
  answer("/go-api/pm/projects/prj-2/proposals", proposalsJson({"b1"}));
  auto loading = container_.future(quoteIntakeQueueProvider);
  tessarel::test::runLoopUntil([&] { return sentCount("GET /go-api/pm/projects/prj-2/proposals") == 1; });
  EXPECT_EQ(sentCount("GET /go-api/pm/projects/prj-1/proposals"), 1) << "both projects are asked at once";
  // Lets the second project's reply in before the first is released. Without this both could
  // arrive together and the order would prove nothing.
  tessarel::test::pumpEvents();
  slow.release();
  const std::vector<QuoteIntakeItem> queue = runUntilComplete(loading);
  EXPECT_EQ(idsOf(queue), (std::vector<std::string>{"b1", "a1", "a2", "lapsed"}));
  EXPECT_EQ(queue[0].projectName, "Untitled project");
  EXPECT_EQ(queue[0].currency, "NZD");
  EXPECT_EQ(queue[1].projectName, "Kitchen");
}

TEST_F(ReceivablesControllerTest, AProjectWhoseProposalsFailAddsNothingAndIsLogged) {
  // The container retries a failed load on the Clock before the queue sees the failure.
  clock_.setAutoAdvance(true);
  answer("GET", "/go-api/pm/projects/prj-1/proposals", R"({"message": "down"})", 404);
  answer("/go-api/pm/projects/prj-2/proposals", proposalsJson({"b1"}));
  const std::vector<QuoteIntakeItem> queue = runUntilComplete(container_.future(quoteIntakeQueueProvider));
  // A failing project must not take the others down with it: the queue still completes, with the
  // proposals that did arrive.
  EXPECT_EQ(idsOf(queue), (std::vector<std::string>{"b1"}));
  EXPECT_TRUE(loggedStartingWith("Quote intake: proposals failed for prj-1: "));
}

// ---- Intake decisions.

class QuoteIntakeDecisionTest : public ReceivablesControllerTest {
 protected:
  QuoteIntakeDecisionTest() {
    answer("/go-api/pm/projects/prj-1/proposals", proposalsJson({"p1", "p2"}));
    answer("/go-api/pm/projects/prj-2/proposals", "[]");
    for (const char* id : {"p1", "p2"}) {
      for (const char* what : {"decision", "undo"}) {
        const std::string path = std::string("/go-api/pm/proposals/") + id + "/" + what;
        // status is read when the request arrives, so a test can let one call succeed and have the
        // next refused.
        backend_.on("POST", path, [this](const test::FakeRequest& request) {
          bodies.push_back(request.body);
          return test::FakeResponse{.status = status, .body = status == 200 ? "{}" : R"({"message": "refused"})"};
        });
      }
    }
    // This is a copy taken before any decision, and it does not change when the provider reloads.
    // Tests pass it to pending(), which takes the decided cards out of it.
    queue = runUntilComplete(container_.future(quoteIntakeQueueProvider));
    controller = std::make_unique<Bound>(container_, quoteIntakeControllerProvider,
                                         [this](QuoteIntakeController&) { ++changes; });
  }
  // The callback counts into changes, and members are destroyed in reverse order, which would end
  // changes before the controller. Resetting the controller here drops it while the whole fixture
  // is still alive.
  ~QuoteIntakeDecisionTest() override { controller.reset(); }

  using Bound = test::BoundController<decltype(quoteIntakeControllerProvider)>;

  [[nodiscard]] std::vector<std::string> decidedIds() const {
    std::vector<std::string> ids;
    for (const QuoteIntakeDecision& decision : (*controller)->decided()) ids.push_back(decision.item.proposal.id);
    return ids;
  }

  std::vector<QuoteIntakeItem> queue;
  // The intake view shown: its controller bound as the view binds it.
  std::unique_ptr<Bound> controller;
  std::vector<std::string> bodies;
  unsigned status = 200;
  int changes = 0;
};

TEST_F(QuoteIntakeDecisionTest, ApprovingRecordsASetDecisionThatLeavesThePendingList) {
  runUntilComplete((*controller)->approve(queue[0]));
  ASSERT_EQ(bodies.size(), 1U);
  EXPECT_EQ(bodies[0], R"({"gesture":"APPROVE"})");
  ASSERT_EQ((*controller)->decided().size(), 1U);
  EXPECT_EQ((*controller)->decided()[0].label, "SET");
  // The queue passed in still holds both cards. p1 is missing because its decision is on record,
  // not because the list was fetched again.
  EXPECT_EQ(idsOf((*controller)->pending(queue)), (std::vector<std::string>{"p2"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Approved \u2014 the value is set", "Kitchen"}));
  // A decision on record starts the timer that later removes it. After a failed decision there is
  // nothing to remove and the timer stays off.
  EXPECT_TRUE((*controller)->pruning());
}

TEST_F(QuoteIntakeDecisionTest, AdjustingSendsTheCopyWithNewCentsAndRefusesANonAmount) {
  runUntilComplete((*controller)->adjust(queue[0], "abc"));
  EXPECT_EQ(toast(), (CadixToastEvent{"Enter a dollar amount", "e.g. 486,000"}));
  EXPECT_TRUE(bodies.empty());
  // The typed 150 dollars replace the proposed 12,345 cents with 15,000. Both sides are parsed
  // before they are compared, so key order does not matter here.
  runUntilComplete((*controller)->adjust(queue[0], "150"));
  ASSERT_EQ(bodies.size(), 1U);
  EXPECT_EQ(tessarel::Json::parse(bodies[0]),
            tessarel::Json::parse(R"({"gesture": "ADJUST", "adjustedValue": "{\"cents\":15000}"})"));
  EXPECT_EQ((*controller)->decided()[0].label, "ADJUSTED");
}

// The decision goes on record after the reply, not before it, so a refusal leaves nothing to take
// back and just frees the card for another try.
TEST_F(QuoteIntakeDecisionTest, AFailedDecisionRecordsNothingAndFreesTheCard) {
  status = 500;
  runUntilComplete((*controller)->reject(queue[0]));
  EXPECT_TRUE((*controller)->decided().empty());
  EXPECT_FALSE((*controller)->busy("p1"));
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Decision not recorded");
  EXPECT_TRUE(loggedStartingWith("Proposal REJECT failed for p1: "));
  EXPECT_FALSE((*controller)->pruning());
}

TEST_F(QuoteIntakeDecisionTest, ABusyCardIgnoresASecondGesture) {
  auto first = (*controller)->approve(queue[0]);
  // The card is busy as soon as approve() returns, before the loop has run, so a quick second tap
  // finds it blocked.
  EXPECT_TRUE((*controller)->busy("p1"));
  EXPECT_TRUE((*controller)->reject(queue[0]).isReady());
  runUntilComplete(first);
  EXPECT_EQ(bodies.size(), 1U);
}

// Ticks count from the first decision, at 20, 40 and so on up to 300 s, and the second decision at
// 7 s does not restart them. The first window ends at 300 s, right on a tick. The second ends at
// 307 s and has to wait for the tick at 320 s.
TEST_F(QuoteIntakeDecisionTest, DecidedCardsLeaveAtTheFirstTwentySecondTickAfterTheirFiveMinutes) {
  runUntilComplete((*controller)->approve(queue[0]));
  clock_.advance(std::chrono::seconds(7));
  runUntilComplete((*controller)->reject(queue[1]));
  EXPECT_EQ(decidedIds(), (std::vector<std::string>{"p2", "p1"})) << "newest first";
  // A tick that removes nothing must not tell the view, or the sheet would redraw every 20 seconds
  // for no reason.
  const int before = changes;
  clock_.advance(std::chrono::seconds(280));  // 287 s: the 280 s tick has passed, nothing lapsed.
  EXPECT_EQ(changes, before);
  clock_.advance(std::chrono::seconds(13));  // 300 s: the first decision's window has closed at this tick.
  // A card that leaves the decided list is no longer filtered out, so p1 shows up in pending()
  // again, because this fixed copy of the queue still contains it.
  EXPECT_EQ(idsOf((*controller)->pending(queue)), (std::vector<std::string>{"p1"}));
  EXPECT_TRUE((*controller)->pruning());
  clock_.advance(std::chrono::seconds(19));  // 319 s.
  EXPECT_EQ(idsOf((*controller)->pending(queue)), (std::vector<std::string>{"p1"}));
  clock_.advance(std::chrono::seconds(1));  // 320 s.
  EXPECT_EQ(idsOf((*controller)->pending(queue)).size(), 2U);
  EXPECT_FALSE((*controller)->pruning()) << "the timer stops once nothing is left";
}

TEST_F(QuoteIntakeDecisionTest, UndoForgetsTheDecisionAndAFailedUndoKeepsIt) {
  runUntilComplete((*controller)->approve(queue[0]));
  // Drops the approval's body, so the two counted at the end are the refused undo and the one that
  // worked.
  bodies.clear();
  status = 409;
  runUntilComplete((*controller)->undo("p1"));
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Not undone");
  // After a refusal the decision still stands on the server, so it stays on record here and the
  // undo can be tried again, as the second half does.
  EXPECT_EQ(decidedIds(), (std::vector<std::string>{"p1"}));
  EXPECT_FALSE((*controller)->undoing("p1"));
  EXPECT_TRUE(loggedStartingWith("Proposal undo failed for p1: "));

  status = 200;
  runUntilComplete((*controller)->undo("p1"));
  EXPECT_EQ(bodies.size(), 2U);
  EXPECT_TRUE((*controller)->decided().empty());
  EXPECT_EQ(toast(), (CadixToastEvent{"Undone \u2014 the draft is back in the queue", "Kitchen"}));
}

TEST_F(QuoteIntakeDecisionTest, AViewMadeAgainDuringADecisionFindsTheCardBusyThenDecided) {
  tessarel::test::FakeHold hold;
  // Replaces the fixture's handler for this one path with a reply that can be held.
  backend_.on("POST", "/go-api/pm/proposals/p1/decision",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.body = "{}", .hold = hold}; });
  watchReloads("queue", quoteIntakeQueueProvider);
  tessarel::test::pumpEvents();
  reloads.clear();
  auto deciding = (*controller)->approve(queue[0]);
  // The view goes away while its decision is in flight. The decision keeps the controller alive,
  // so the new binding below finds the same state, with the card still busy, and not a fresh one.
  controller.reset();
  Bound again(container_, quoteIntakeControllerProvider);
  EXPECT_TRUE(again->busy("p1"));
  EXPECT_TRUE(again->approve(queue[0]).isReady()) << "no second decision on a busy card";
  hold.release();
  runUntilComplete(deciding);
  tessarel::test::pumpEvents();
  EXPECT_EQ(idsOf(std::vector<QuoteIntakeItem>{again->decided().front().item}), (std::vector<std::string>{"p1"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Approved \u2014 the value is set", "Kitchen"}));
  // One reload and, below, one request: binding the view a second time must repeat neither.
  EXPECT_EQ(reloads, (std::vector<std::string>{"queue"}));
  EXPECT_EQ(countsByPath()["/go-api/pm/proposals/p1/decision"], 1);
}

// Dismissing is local. It removes the record of the decision without an undo, so nothing is posted
// and the decision stands on the server.
TEST_F(QuoteIntakeDecisionTest, DismissOnlyDropsTheCard) {
  runUntilComplete((*controller)->approve(queue[0]));
  bodies.clear();
  (*controller)->dismiss("p1");
  EXPECT_TRUE((*controller)->decided().empty());
  tessarel::test::pumpEvents();
  EXPECT_TRUE(bodies.empty());
}

}  // namespace
}  // namespace cadix::receivables_controller_test
