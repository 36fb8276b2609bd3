/*
 * Drives the approve controller against a fake backend whose replies depend on one flag. A
 * successful POST sets `approved`, and the list and audit handlers read it when a request arrives,
 * so a later read shows the new state only if the provider really asked again. The tests press
 * approve through a bound controller, run the loop until the returned result is ready, and then
 * look at the requests, the toast and the labels. One of them drops its binding while the post is
 * under way, to check how long the controller lives.
 */
#include "hub/providers/variation_approve_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace cadix::variation_approve_controller_test {
namespace {

using tessarel::test::runUntilComplete;

// Variation "v/1" of project "p1", pending until it is approved; its audit trail grows with the approval.
class VariationApproveControllerTest : public test::FinanceProviderTest {
 protected:
  VariationApproveControllerTest() {
    tessarel::test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/pm/projects/p1/variations", [this](const test::FakeRequest&) {
      return test::FakeResponse{
          .status = 200,
          .body = std::string(R"([{"id": "v/1", "status": ")") + (approved ? "APPROVED" : "PENDING") + R"("}])"};
    });
    backend_.on("GET", "/go-api/finance/projects/p1/audit-events", [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = approved ? R"([{"action": "variation.approved"}])" : "[]"};
    });
    // The route is written with a plain slash in "v/1", while requests are recorded with it as
    // "v%2F1", which is why the count further down uses the encoded form.
    backend_.on("POST", "/go-api/pm/variations/v/1/approve", [this](const test::FakeRequest& request) {
      bodies.push_back(request.body);
      // A refused approval leaves the flag alone, but its body has already been recorded, so
      // bodies counts attempts and not successes.
      if (approveStatus == 200) approved = true;
      return test::FakeResponse{.status = approveStatus, .body = approveStatus == 200 ? "{}" : R"({"message": "x"})"};
    });
  }

  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  bool approved = false;
  unsigned approveStatus = 200;
  std::vector<std::string> bodies;
};

TEST_F(VariationApproveControllerTest, TheAuditTrailIsReadForTheVariationFromTheFinancePath) {
  EXPECT_TRUE(loaded(variationAuditProvider("p1", "v/1")).empty());
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/finance/projects/p1/audit-events?entityId=v%2F1"}));
}

TEST_F(VariationApproveControllerTest, AnApprovalPostsAnEmptyObjectOnceAndReloadsTheListAndTheAuditTrail) {
  EXPECT_EQ(loaded(cadixProjectVariationsProvider("p1")).front().status, "PENDING");
  EXPECT_TRUE(loaded(variationAuditProvider("p1", "v/1")).empty());
  std::vector<std::string> labels;
  // The callback hears changes and not the binding itself: the labels compared below are just the
  // two changes, to "Approving…" and back.
  test::BoundController controller(
      container_, variationApproveControllerProvider("v/1"),
      [&labels](VariationApproveController& shown) { labels.push_back(shown.approveLabel()); });
  EXPECT_EQ(controller->approveLabel(), "Approve variation");
  auto first = controller->approve("p1");
  // No loop runs between the two presses, so the first post is still open here, and a ready result
  // means the second call returned at once.
  EXPECT_TRUE(controller->approve("p1").isReady()) << "a second press while approving does nothing";
  runUntilComplete(first);
  EXPECT_EQ(bodies, (std::vector<std::string>{"{}"}));
  EXPECT_EQ(countsByPath()["/go-api/pm/variations/v%2F1/approve"], 1);
  EXPECT_EQ(toast(), (CadixToastEvent{"Variation approved", "Line deltas added to the project\u2019s costs."}));
  EXPECT_EQ(labels, (std::vector<std::string>{"Approving\u2026", "Approve variation"}));
  EXPECT_EQ(loaded(cadixProjectVariationsProvider("p1")).front().status, "APPROVED");
  const auto audit = loaded(variationAuditProvider("p1", "v/1"));
  ASSERT_EQ(audit.size(), 1u) << "the approval just made is in the trail";
  EXPECT_EQ(audit[0].action, "variation.approved");
}

TEST_F(VariationApproveControllerTest, AFailedApprovalIsLoggedAndToastedAndReloadsNothing) {
  approveStatus = 403;
  (void)loaded(cadixProjectVariationsProvider("p1"));
  test::BoundController controller(container_, variationApproveControllerProvider("v/1"));
  runUntilComplete(controller->approve("p1"));
  EXPECT_EQ(bodies.size(), 1u);
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Approval failed");
  EXPECT_FALSE(toast()->subtitle.empty());
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Variation approve failed variation=v/1: "));
  EXPECT_FALSE(controller->approving());
  // The single read is the load at the top of the test.
  EXPECT_EQ(countsByPath()["/go-api/pm/projects/p1/variations"], 1) << "the list is not invalidated";
}

TEST_F(VariationApproveControllerTest, ACardThatWentLeavesTheApprovalToLandAndACardMadeAgainFindsItRunning) {
  // The binding sits in a unique_ptr so that it can be destroyed in mid-test. The provider call
  // inside decltype is never evaluated and just names the type.
  auto card = std::make_unique<test::BoundController<decltype(variationApproveControllerProvider(std::string()))>>(
      container_, variationApproveControllerProvider("v/1"));
  // Kept outside the card, so the test can still wait for the approval after the card is gone.
  auto approving = (*card)->approve("p1");
  // The register is made again within one turn: the new card binds the approval still running.
  card->release();
  card.reset();
  int shown = 0;
  test::BoundController again(container_, variationApproveControllerProvider("v/1"),
                              [&shown](VariationApproveController&) { ++shown; });
  EXPECT_TRUE(again->approving());
  EXPECT_TRUE(again->approve("p1").isReady()) << "the new card sees the approval running and sends nothing";
  runUntilComplete(approving);
  EXPECT_EQ(bodies.size(), 1u);
  // The second card was bound after the start, so it hears one change, from approving to done.
  EXPECT_EQ(shown, 1) << "the end";
  again.release();
  // Gives the container a turn of the loop to drop the unheld controller before the check.
  tessarel::test::pumpEvents();
  EXPECT_FALSE(container_.exists(variationApproveControllerProvider("v/1"))) << "nothing holds it any more";
}

}  // namespace
}  // namespace cadix::variation_approve_controller_test
