/*
 * Drives the review controller of one proposal against a fake backend and a clock moved by hand,
 * and checks what it sends, shows, reloads and logs. A test opens the sheet and binds the
 * controller with make(), or waits for the list as well with loadedController(), then makes a
 * gesture and runs the event loop until the reply is in. The fake handlers read the fixture's
 * proposal, status and hold when a request arrives, so a test sets these before the call they
 * should affect. watchFeeds() clears the reload record as it finishes, so it has to run before the
 * gesture whose reloads are counted. The undo and expiry tests depend on time standing still
 * between their own steps.
 */
#include "hub/providers/proposal_review_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_cascade_providers.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/json/json_reader.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace cadix::proposal_review_controller_test {
namespace {

using Status = ProposalReviewController::Status;
using tessarel::test::runUntilComplete;

// The ids hold a space on purpose. Handlers are registered under the decoded path, while the
// request's raw path carries the space as %20, which the undo test checks.
constexpr const char* kProject = "prj 1";
constexpr const char* kProposals = "/go-api/pm/projects/prj 1/proposals";
constexpr const char* kDecision = "/go-api/pm/proposals/p 1/decision";
constexpr const char* kUndo = "/go-api/pm/proposals/p 1/undo";
// In microseconds, the unit DateTime is built from here.
constexpr std::int64_t kSecond = 1'000'000;

// rfind with position 0 can match nowhere but at the start of the line, so this is a prefix test.
// Callers give the fixed part of a message and leave out the error detail that follows it.
bool loggedStartingWith(const std::string& prefix) {
  for (const std::string& line : tessarel::test::bufferedLogMessages())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// Auckland, virtual time that moves only when a test moves it; project prj 1 with the proposal p 1 (cost {"cents":
// 5}) and a second one; the decision and undo answer `status` and keep their bodies.
class ProposalReviewControllerTest : public test::FinanceProviderTest {
 protected:
  ProposalReviewControllerTest() {
    // The C library takes up a changed TZ for certain when tzset() runs, so the two calls belong
    // together, ahead of any local time the test works out.
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
    tessarel::test::useTelemetryInThisTest();
    // With auto-advance off a timer stays pending until a test calls advance(). Tests that must
    // get past a delayed retry turn it on again.
    clock_.setAutoAdvance(false);
    // proposedValue is JSON text inside a string, not a nested object. An adjusted value goes back
    // in the same form, as {\"cents\":101} within the request body.
    proposal = tessarel::Json{{"id", "p 1"},
                              {"subjectType", "LINE_ITEM"},
                              {"subjectUid", "task-3001-roof"},
                              {"field", "cost"},
                              {"proposedValue", R"({"cents": 5})"},
                              {"state", "PROPOSED"},
                              {"policyOutcome", "QUEUED"}};
    // The list is built from the member at each request, so a change to proposal shows in the next
    // fetch. Tests alter it before the controller is made, or alter it later and publish a change.
    backend_.on("GET", kProposals, [this](const test::FakeRequest&) {
      return test::FakeResponse{.body = tessarel::Json::array({proposal, {{"id", "p 2"}}}).dump()};
    });
    for (const char* path : {kDecision, kUndo}) {
      // The body is recorded before the reply is held back, so a held request already counts in
      // bodies. Setting status or hold after the request has arrived does not alter its reply.
      backend_.on("POST", path, [this](const test::FakeRequest& request) {
        bodies.push_back(request.body);
        return test::FakeResponse{
            .status = status, .body = status == 200 ? R"({"id": "p 1"})" : R"({"message": "refused"})", .hold = hold};
      });
    }
    // The blanks around the symbol are there to be trimmed: the controller is expected to give
    // "NZ$".
    answer("/go-api/pm/projects", R"([{"id": "prj 1", "currencySymbol": " NZ$ "}])");
    answer("/go-api/pm/projects/prj 1/issues", "[]");
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
    answer("/go-api/pm/projects/prj 1/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
    answer("/go-api/pm/projects/prj 1/overrides", "[]");
    answer("/go-api/pm/overrides/count", R"({"count": 0})");
    answer("POST", "/go-api/pm/proposals/p 1/cascade-preview", R"({"effects": []})");
  }

  using Bound = test::BoundController<decltype(proposalReviewControllerProvider(PanelKey{}))>;

  // The proposal's sheet opened, and its controller bound and following as the sheet's body has it.
  Bound& make(std::string proposalId = "p 1", std::string projectId = kProject) {
    // One request object serves both as the sheet opened in the panel and as the key of the
    // controller, so the two refer to the same sheet.
    auto request = std::make_shared<const InterceptSheet>(std::move(proposalId), std::move(projectId));
    container_.notifier(panelControllerProvider).open(request);
    // Each controller sits behind a unique_ptr, so the reference returned stays good when a later
    // make() grows the vector. One test holds two such references at once.
    Bound& controller =
        *bound_.emplace_back(std::make_unique<Bound>(container_, proposalReviewControllerProvider(PanelKey{request})));
    controller->follow();
    return controller;
  }
  // A controller whose proposal list has arrived.
  Bound& loadedController() {
    // Any status but loading ends the wait. A proposal with a recorded decision therefore comes
    // back as decided, not open, and the caller checks which it got.
    Bound& controller = make();
    tessarel::test::runLoopUntil([&] { return controller->status() != Status::loading; });
    return controller;
  }
  // What every controller made here told its views.
  [[nodiscard]] int changes() const {
    // The sum runs over all the controllers of the test and is never reset, so tests take a
    // reading before a step and compare with it afterwards.
    int told = 0;
    for (const auto& bound : bound_) told += bound->shows();
    return told;
  }
  [[nodiscard]] std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  [[nodiscard]] std::int64_t nowMicros() const { return clock_.wallMillis() * 1000; }
  // Starts the watch on the feeds a decision may touch and leaves the record empty. The attention
  // feed is watched four times, for two scopes in both the project and the whole portfolio, since
  // each combination is a provider of its own.
  void watchFeeds() {
    watchReloads("proposals", proposalProvider(kProject));
    watchReloads("issues", issueProvider(kProject));
    watchReloads("awaiting", cadixAwaitingProvider);
    watchReloads("overrideCount", cadixOverrideCountProvider);
    watchReloads("overrides", cadixOverridesProvider(kProject));
    watchReloads("cascade", cadixCascadePreviewProvider("p 1"));
    for (const DayRailScope audience : {DayRailScope::mine, DayRailScope::team}) {
      const std::string who = audience == DayRailScope::mine ? "mine" : "team";
      watchReloads("attention/project/" + who, cadixAttentionProvider({.projectId = kProject, .scope = audience}));
      watchReloads("attention/portfolio/" + who,
                   cadixAttentionProvider({.projectId = std::nullopt, .scope = audience}));
    }
    // First loads would otherwise be counted as reloads. The wait ends when the overrides have a
    // value and no load is running, the pump lets remaining events through, and then the record is
    // cleared.
    tessarel::test::runLoopUntil([this] {
      const auto& overrides = container_.read(cadixOverridesProvider(kProject));
      return overrides.hasValue() && !overrides.isLoading();
    });
    tessarel::test::pumpEvents();
    reloads.clear();
  }
  [[nodiscard]] int reloadsOf(const std::string& name) const {
    return static_cast<int>(std::count(reloads.begin(), reloads.end(), name));
  }

  tessarel::Json proposal;
  std::vector<std::string> bodies;
  // The status of the next decision or undo reply. 200 answers with a proposal id, and any other
  // value answers with the message "refused".
  unsigned status = 200;
  // Empty means the reply comes without delay. Call emplace() before the gesture to keep it in
  // flight, and release() to let the reply through.
  std::optional<tessarel::test::FakeHold> hold;
  // The bindings belong to this class and the container to a base, so C++ destroys the bindings
  // first, while the container they use still exists.
  std::vector<std::unique_ptr<Bound>> bound_;
};

TEST_F(ProposalReviewControllerTest, ARequestWithoutAProjectNeverFetches) {
  auto& controller = make("p 1", "");
  EXPECT_EQ(controller->status(), Status::noProject);
  // The status alone would not show that nothing was queued, so pending events run before the
  // request log is checked.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ProposalReviewControllerTest, TheSheetFindsItsProposalOrSaysItIsGone) {
  auto& controller = make();
  EXPECT_EQ(controller->status(), Status::loading);
  tessarel::test::runLoopUntil([&] { return controller->status() != Status::loading; });
  EXPECT_EQ(controller->status(), Status::open);
  ASSERT_NE(controller->proposal(), nullptr);
  EXPECT_EQ(controller->proposal()->subjectUid, "task-3001-roof");
  tessarel::test::runLoopUntil([&] { return controller->currencySymbol() == "NZ$"; });
  EXPECT_GT(changes(), 0);

  // No wait is needed here. The first controller has already brought in the list for this project,
  // so an id that is not in it is known to be gone at once.
  auto& gone = make("p 9");
  EXPECT_EQ(gone->status(), Status::gone);
}

TEST_F(ProposalReviewControllerTest, AFailedListIsShownWithItsError) {
  // A failed load is retried after a delay on the clock before the failure is shown. If time stood
  // still, the wait for Status::failed would not end.
  clock_.setAutoAdvance(true);
  answer("GET", kProposals, R"({"message": "down"})", 500);
  auto& controller = make();
  tessarel::test::runLoopUntil([&] { return controller->status() == Status::failed; });
  EXPECT_FALSE(controller->loadError().empty());
}

// The reload record must hold one entry per feed: none would leave a stale view, and two would
// mean a doubled fetch. An approval creates no override, so the two override feeds must stay
// untouched, whereas an intercept reloads them as well.
TEST_F(ProposalReviewControllerTest, ApproveSendsTheBareGestureAndReloadsEachFeedOnce) {
  auto& controller = loadedController();
  watchFeeds();
  runUntilComplete(controller->commit(ProposalGesture::approve));
  ASSERT_EQ(bodies.size(), 1u);
  // The text is compared whole, so an adjustedValue or premise slipping into a plain approval
  // fails the test.
  EXPECT_EQ(bodies[0], R"({"gesture":"APPROVE"})");
  EXPECT_EQ(controller->status(), Status::decided);
  EXPECT_EQ(controller->decidedGesture(), ProposalGesture::approve);
  ASSERT_TRUE(toast());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Approved — the model’s reading stands", "undo available for 5 minutes"}));
  tessarel::test::pumpEvents();
  for (const char* name : {"proposals", "issues", "awaiting", "cascade", "attention/project/mine",
                           "attention/portfolio/mine", "attention/project/team", "attention/portfolio/team"}) {
    EXPECT_EQ(reloadsOf(name), 1) << name;
  }
  EXPECT_EQ(reloadsOf("overrideCount"), 0);
  EXPECT_EQ(reloadsOf("overrides"), 0);
}

TEST_F(ProposalReviewControllerTest, RejectSaysTheModelTriesAgainAndOffersNoUndo) {
  auto& controller = loadedController();
  runUntilComplete(controller->commit(ProposalGesture::reject));
  EXPECT_EQ(bodies.at(0), R"({"gesture":"REJECT"})");
  EXPECT_EQ(*toast(), (CadixToastEvent{"Rejected — the model tries again from the same information", ""}));
  EXPECT_EQ(controller->decidedGesture(), ProposalGesture::reject);
  // The status is decided after a rejection too, so being decided is not enough to offer an undo:
  // the gesture counts as well.
  EXPECT_FALSE(controller->undoPossible());
}

TEST_F(ProposalReviewControllerTest, ASecondGestureOrCancelWhileOneIsInFlightDoesNothing) {
  container_.notifier(panelControllerProvider).open(std::make_shared<InterceptSheet>("p 1", kProject));
  auto& controller = loadedController();
  // The hold has to exist before commit(), because the handler copies it into the reply when the
  // request arrives.
  hold.emplace();
  tessarel::platform::Future<void> approving = controller->commit(ProposalGesture::approve);
  EXPECT_EQ(controller->gestureInFlight(), ProposalGesture::approve);
  tessarel::platform::Future<void> rejecting = controller->commit(ProposalGesture::reject);
  // A gesture that is ignored returns a future that is already complete, so a caller waiting on it
  // is not left hanging until the first one ends.
  EXPECT_TRUE(rejecting.isReady());
  // "3" is a valid amount, so it is the gesture in flight that stops this adjustment and not the
  // check of the text.
  controller->adjustedText = "3";
  EXPECT_TRUE(controller->commitAdjust().isReady());
  controller->cancel();
  EXPECT_NE(container_.read(panelControllerProvider).sheet, nullptr);
  hold->release();
  runUntilComplete(std::move(approving));
  EXPECT_EQ(bodies, std::vector<std::string>{R"({"gesture":"APPROVE"})"});
  // The same call that did nothing during the request now closes the sheet, which shows that
  // cancel() is blocked just for as long as the gesture runs.
  controller->cancel();
  EXPECT_EQ(container_.read(panelControllerProvider).sheet, nullptr);
}

TEST_F(ProposalReviewControllerTest, AFailedCallLogsAndSaysWhyUnderTheBlocks) {
  // The proposal list is not affected, since status is read by the decision and undo handlers
  // alone. The sheet still loads and opens as usual.
  status = 409;
  auto& controller = loadedController();
  controller->toggleIntercept();
  controller->premiseText = "Truck is loaded";
  runUntilComplete(controller->commit(ProposalGesture::approve));
  EXPECT_EQ(controller->status(), Status::open);
  EXPECT_FALSE(controller->gestureInFlight());
  ASSERT_TRUE(controller->error());
  EXPECT_EQ(controller->error()->rfind("Could not record the call — ", 0), 0u) << *controller->error();
  EXPECT_TRUE(loggedStartingWith("Proposal APPROVE failed for p 1: "));
  // A refused call must leave the typed premise in place, so that the user can try again without
  // writing it a second time.
  EXPECT_EQ(controller->premiseText, "Truck is loaded");
  EXPECT_FALSE(toast());
}

// Failed list loads are retried, but a decision changes data and a second send could record it
// twice. Auto-advance is on so that a retry waiting on the clock would get its turn and show up as
// a second body.
TEST_F(ProposalReviewControllerTest, ADecisionThatFailsOnTheServerIsNotSentAgain) {
  clock_.setAutoAdvance(true);
  status = 500;
  auto& controller = loadedController();
  runUntilComplete(controller->commit(ProposalGesture::approve));
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(controller->error());
}

TEST_F(ProposalReviewControllerTest, ASheetClosedMidRequestStillInvalidatesAndShowsNothing) {
  auto& controller = loadedController();
  watchFeeds();
  hold.emplace();
  tessarel::platform::Future<void> approving = controller->commit(ProposalGesture::approve);
  // The order makes the case: the sheet closes and the binding is dropped while the reply is held,
  // and the reply is let through after that. The decision was still recorded, so the feeds must
  // reload though no view is left to show a toast.
  container_.notifier(panelControllerProvider).closeSheet();
  controller.release();
  hold->release();
  runUntilComplete(std::move(approving));
  tessarel::test::pumpEvents();
  EXPECT_EQ(reloadsOf("proposals"), 1);
  EXPECT_EQ(reloadsOf("awaiting"), 1);
  EXPECT_FALSE(toast());
}

TEST_F(ProposalReviewControllerTest, AdjustPrefillsTheAmountKeepsWhatWasTypedAndSendsExactCents) {
  auto& controller = loadedController();
  EXPECT_TRUE(controller->adjustIsMoney());
  controller->toggleAdjust();
  EXPECT_TRUE(controller->adjustOpen());
  // The prefill comes from the proposed 5 cents, written in dollars. It applies to the first
  // opening only: text typed later survives closing and reopening the block.
  EXPECT_EQ(controller->adjustedText, "0.05");
  controller->adjustedText = "$1,234.5";
  // The adjust and intercept blocks exclude each other, so opening one closes the other.
  controller->toggleIntercept();
  EXPECT_FALSE(controller->adjustOpen());
  EXPECT_TRUE(controller->interceptOpen());
  controller->toggleAdjust();
  EXPECT_FALSE(controller->interceptOpen());
  EXPECT_EQ(controller->adjustedText, "$1,234.5");

  controller->adjustedText = "  ";
  runUntilComplete(controller->commitAdjust());
  EXPECT_EQ(controller->error(), std::optional<std::string>("Enter the corrected value first."));
  // Common number parsers such as strtod accept "inf", so an amount that merely parses is not
  // enough; it must also be finite.
  controller->adjustedText = "inf";
  runUntilComplete(controller->commitAdjust());
  EXPECT_EQ(controller->error(), std::optional<std::string>("Enter the adjusted amount as a number."));
  tessarel::test::pumpEvents();
  EXPECT_TRUE(bodies.empty());

  // Half a cent rounds up here: 1.005 dollars become 101 cents. The nearest double to 1.005 lies
  // slightly below it, so multiplying by 100 and rounding would give 100. The digits have to be
  // read as a decimal.
  controller->adjustedText = "1.005";
  runUntilComplete(controller->commitAdjust());
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], R"({"gesture":"ADJUST","adjustedValue":"{\"cents\":101}"})");
  // A call that succeeds clears the message left by the refused tries and closes the block.
  EXPECT_FALSE(controller->error());
  EXPECT_FALSE(controller->adjustOpen());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Adjusted — your value is now the record", "undo available for 5 minutes"}));
}

TEST_F(ProposalReviewControllerTest, InterceptChecksThePremiseFirstAndSendsTheOverrideInOrder) {
  auto& controller = loadedController();
  watchFeeds();
  controller->toggleIntercept();
  // The structured premise is prefilled as subjectType, a colon and subjectUid of the proposal.
  EXPECT_EQ(controller->structuredPremiseText, "LINE_ITEM:task-3001-roof");
  // Index 1 goes out as "PROJECT" and index 2 as "ALWAYS", as the bodies in this test and the next
  // one show.
  EXPECT_EQ(controller->scopeIndex(), 1);
  EXPECT_EQ(controller->lifetime(), OverrideDuration::untilReleased);
  // Both texts are blank at this point, yet one error is shown: the premise is checked first, and
  // the structured premise once the other has passed.
  controller->structuredPremiseText = " ";
  runUntilComplete(controller->commitIntercept());
  EXPECT_EQ(controller->error(), std::optional<std::string>("Say what you know — the premise is the point."));
  controller->premiseText = " Truck loaded, on site 7am ";
  runUntilComplete(controller->commitIntercept());
  EXPECT_EQ(controller->error(), std::optional<std::string>("The structured premise cannot be empty."));
  tessarel::test::pumpEvents();
  EXPECT_TRUE(bodies.empty());

  controller->structuredPremiseText = "SUPPLIER:canterbury-steel";
  // A condition of blanks counts as none, so the body below has no releaseCondition key.
  controller->releaseConditionText = "   ";
  controller->chooseLifetime(OverrideDuration::sevenDays);
  // The clock does not move during the call, so an expiry worked out from this reading equals the
  // one sent: 7 × 86,400 = 604,800 seconds later.
  const std::int64_t sentAt = nowMicros();
  runUntilComplete(controller->commitIntercept());
  ASSERT_EQ(bodies.size(), 1u);
  const tessarel::Json expiry =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(sentAt + 7 * 86'400 * kSecond, true).toIso8601Utc();
  // Text is compared with text, so the order of the keys has to match as well as their values.
  EXPECT_EQ(bodies[0], tessarel::Json({{"gesture", "INTERCEPT"},
                                       {"premiseText", "Truck loaded, on site 7am"},
                                       {"structuredPremise", "SUPPLIER:canterbury-steel"},
                                       {"scope", "PROJECT"},
                                       {"overrideExpiresAt", expiry}})
                           .dump());
  EXPECT_EQ(controller->decidedGesture(), ProposalGesture::intercept);
  EXPECT_EQ(*toast(),
            (CadixToastEvent{"Override applied — everything downstream rebuilt", "undo available for 5 minutes"}));
  tessarel::test::pumpEvents();
  EXPECT_EQ(reloadsOf("overrideCount"), 1);
  EXPECT_EQ(reloadsOf("overrides"), 1);
  EXPECT_EQ(reloadsOf("proposals"), 1);
}

// Without a chosen lifetime the override runs until released, and the overrideExpiresAt key is
// left out altogether. The structured premise is the untouched prefill, and the release condition
// is sent trimmed.
TEST_F(ProposalReviewControllerTest, AnOverrideUntilReleasedSendsNoExpiry) {
  auto& controller = loadedController();
  controller->toggleIntercept();
  controller->premiseText = "Steel is not slipping";
  controller->chooseScope(2);
  controller->releaseConditionText = " When the drawings land ";
  runUntilComplete(controller->commitIntercept());
  EXPECT_EQ(bodies.at(0), tessarel::Json({{"gesture", "INTERCEPT"},
                                          {"premiseText", "Steel is not slipping"},
                                          {"structuredPremise", "LINE_ITEM:task-3001-roof"},
                                          {"scope", "ALWAYS"},
                                          {"releaseCondition", "When the drawings land"}})
                              .dump());
}

TEST_F(ProposalReviewControllerTest, TheUndoWindowClosesAtThreeHundredSecondsWithoutAnyInput) {
  auto& controller = loadedController();
  runUntilComplete(controller->commit(ProposalGesture::approve));
  // The lists reload after the decision; the backend still lists the proposal as it was.
  tessarel::test::runLoopUntil([&] {
    return !container_.read(proposalProvider(kProject)).isLoading() && !container_.read(projectProvider).isLoading();
  });
  tessarel::test::pumpEvents();
  EXPECT_TRUE(controller->undoPossible());
  const int before = changes();
  // 299 seconds leave the window open and the sheet undisturbed. One second more reaches 300,
  // where a timer has to tell the sheet, because nothing else would make it redraw and take the
  // undo away.
  clock_.advance(std::chrono::milliseconds(299'000));
  EXPECT_TRUE(controller->undoPossible());
  EXPECT_EQ(changes(), before);
  clock_.advance(std::chrono::milliseconds(1'000));
  EXPECT_FALSE(controller->undoPossible());
  EXPECT_FALSE(controller->withinUndoWindow());
  EXPECT_EQ(changes(), before + 1) << "the sheet is told once, at the instant the window closes";
}

TEST_F(ProposalReviewControllerTest, AProposalThatLapsesWhileOpenRedrawsAtItsExpiry) {
  // Set before the controller is made, since the list it loads is built from this member.
  proposal["expiresAt"] =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros() + 60 * kSecond, true).toIso8601Utc();
  auto& controller = loadedController();
  const tessarel::DateTime expiry = *controller->proposal()->expiresAt;
  const auto nowTime = [this] { return tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros(), true); };
  EXPECT_TRUE(controller->proposal()->canCommit(nowTime()));
  const int before = changes();
  // At exactly 60,000 ms the sheet is not told yet: the proposal lapses after its expiry, not at
  // it. The extra millisecond brings one redraw, and by then canCommit() is false.
  clock_.advance(std::chrono::milliseconds(60'000));
  EXPECT_EQ(changes(), before);
  clock_.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(changes(), before + 1);
  EXPECT_FALSE(controller->proposal()->canCommit(nowTime()));
  EXPECT_GT(nowTime().microsecondsSinceEpoch(), expiry.microsecondsSinceEpoch());
}

TEST_F(ProposalReviewControllerTest, UndoPostsWithoutABodyAndReloadsAllSix) {
  auto& controller = loadedController();
  runUntilComplete(controller->commit(ProposalGesture::approve));
  // Called after the approval, so the reloads which that decision caused are cleared and the
  // undo's own are counted.
  watchFeeds();
  bodies.clear();
  tessarel::platform::Future<void> undoing = controller->undo();
  // The flag is set within the call to undo(), before the loop runs. That is what makes the second
  // undo() below return a finished future without sending anything.
  EXPECT_TRUE(controller->undoInFlight());
  EXPECT_FALSE(controller->undoPossible());
  EXPECT_TRUE(controller->undo().isReady());
  runUntilComplete(std::move(undoing));
  EXPECT_EQ(bodies, std::vector<std::string>{""});
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/pm/proposals/p%201/undo");
  EXPECT_FALSE(controller->undoInFlight());
  // The backend still lists the proposal as PROPOSED, so with the local decision gone the sheet is
  // open again.
  EXPECT_EQ(controller->status(), Status::open);
  EXPECT_EQ(*toast(),
            (CadixToastEvent{"Decision reversed", "the project is back where it was, and the draft is open again"}));
  tessarel::test::pumpEvents();
  for (const char* name : {"proposals", "issues", "awaiting", "overrideCount", "overrides", "cascade",
                           "attention/project/mine", "attention/portfolio/team"}) {
    EXPECT_EQ(reloadsOf(name), 1) << name;
  }
}

TEST_F(ProposalReviewControllerTest, AFailedUndoKeepsTheDecisionAndSaysTheWindowMayHavePassed) {
  auto& controller = loadedController();
  runUntilComplete(controller->commit(ProposalGesture::approve));
  // Changed after the approval has gone through, so the undo is the one refused.
  status = 409;
  runUntilComplete(controller->undo());
  EXPECT_EQ(controller->status(), Status::decided);
  EXPECT_FALSE(controller->undoInFlight());
  EXPECT_EQ(controller->error(),
            std::optional<std::string>("Could not reverse the decision — the undo window may have passed."));
  EXPECT_TRUE(loggedStartingWith("Proposal undo failed for p 1: "));
}

TEST_F(ProposalReviewControllerTest, RecordedDecisionsOpenDecided) {
  proposal["state"] = "OVERRIDDEN";
  auto& overridden = loadedController();
  EXPECT_EQ(overridden->status(), Status::decided);
  EXPECT_EQ(overridden->decidedGesture(), ProposalGesture::intercept);
  // OVERRIDDEN tells which gesture was made but not when, and without a decidedAt the window has
  // no start to count from.
  EXPECT_FALSE(overridden->withinUndoWindow()) << "no decision record, so no start";

  // Ten seconds of the 300 have passed, so the undo is open though this controller never sent the
  // decision. The gesture arrives in lower case here and is still recognised.
  proposal["state"] = "SET";
  proposal["decision"] = {
      {"gesture", "approve"},
      {"decidedAt", tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros() - 10 * kSecond, true).toIso8601Utc()}};
  // The published id is not that of the proposal on show, yet the list is expected to be fetched
  // again: the record kind is enough.
  tessarel::platform::publishChange(container_, {record_kind::proposal, "prop-1"});
  tessarel::test::runLoopUntil([&] { return overridden->decidedGesture() == ProposalGesture::approve; });
  EXPECT_TRUE(overridden->undoPossible());
}

}  // namespace
}  // namespace cadix::proposal_review_controller_test
