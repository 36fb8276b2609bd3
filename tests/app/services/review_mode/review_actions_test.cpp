/*
 * Runs the review actions against a fake view and a fake backend and checks three effects: the
 * batch edits sent, the step the view moves to, and the toasts and refreshes asked for. An action
 * works through its host, which supplies the step controller and the provider container and says
 * whether the view is still shown. Failures end in a toast on that host, not in a failed future.
 * The fixture's tree stays as parsed after an edit, because the fake host merely counts refreshes.
 */
#include "app/services/review_mode/review_actions.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using Texts = std::vector<std::string>;

// One entry in approvedBy is enough for an item to count as approved.
constexpr const char* kApproval = R"([{"user": {"id": "u1", "firstName": "Ana"}}])";

// G1 (a approved, b), G2 (c), then the top-level leaf L.
std::vector<std::shared_ptr<LineItem>> tree() {
  return test::itemsFrom(std::string(R"([
    {"id": "G1", "lineItemType": "GROUP", "orderKey": 1000, "childLineItems": [
      {"id": "a", "orderKey": 1000, "approvedBy": )") +
                         kApproval + R"(}, {"id": "b", "orderKey": 2000}]},
    {"id": "G2", "lineItemType": "GROUP", "orderKey": 2000, "childLineItems": [{"id": "c"}]},
    {"id": "L", "orderKey": 3000}])");
}

// The view side of the actions, recording what they showed and asked for.
class FakeReviewHost : public ReviewActionHost {
 public:
  explicit FakeReviewHost(platform::ProviderContainer& container) : container_(container) {}

  // Tests flip the public flag to play a view that has gone while its action still holds the host.
  bool isShown() const override { return shown; }
  ReviewModeController& controller() override { return container_.notifier(reviewModeControllerProvider("asm-1")); }
  platform::ProviderContainer& container() override { return container_; }
  void showErrorToast(const std::string& message) override { toasts.push_back(message); }
  void refreshLineItems() override { ++refreshes; }

  bool shown = true;
  Texts toasts;
  int refreshes = 0;

 private:
  platform::ProviderContainer& container_;
};

class ReviewActionsTest : public test::ApiClientTest {
 protected:
  ReviewActionsTest() {
    keep_ =
        container_.listen(reviewModeControllerProvider("asm-1"), [](const ReviewModeState*, const ReviewModeState&) {});
    host_ = std::make_shared<FakeReviewHost>(container_);
    // The handler reads status_ when a request arrives, so a test can choose the answer after the
    // fixture has been built.
    backend_.on("PUT", "/go-api/line-items/batch-edit",
                [this](const test::FakeRequest&) { return test::reply(status_, R"({"items": []})"); });
  }

  // Each batch's items, one line per request.
  Texts sent() const {
    Texts lines;
    // Only the items array is kept, as compact JSON, so the expected texts must match in key order
    // and spacing.
    for (const auto& request : backend_.requests()) lines.push_back(Json::parse(request.body)["items"].dump());
    return lines;
  }
  // Each action has to complete normally, also when the backend refuses or no client can be made.
  // The failure tests rely on this and look for the error in the toasts.
  void run(platform::Future<void> acting) { EXPECT_EQ(outcomeOf(test::done(std::move(acting))), "done"); }
  std::string current() { return container_.read(reviewModeControllerProvider("asm-1")).currentStepId.value_or("-"); }

  // Order matters: container_ refers into signedIn_, and keep_ and host_ are destroyed before it
  // because they come later.
  test::SignedInContainer signedIn_;
  platform::ProviderContainer& container_ = signedIn_.container;
  platform::ProviderSubscription keep_;
  std::shared_ptr<FakeReviewHost> host_;
  unsigned status_ = 200;
  std::vector<std::shared_ptr<LineItem>> items_ = tree();
};

TEST_F(ReviewActionsTest, AnItemIsMarkedInOneEditEvenWhenItIsApprovedAlready) {
  // Item a is approved already and is still sent, because the action for a single item does not
  // compare first as the group actions do.
  run(setItemReviewedWithToast(host_, items_[0]->childLineItems[0], true));
  EXPECT_EQ(sent(), (Texts{R"([{"uid":"a","approved":true}])"}));
  EXPECT_EQ(host_->refreshes, 1);
  EXPECT_EQ(host_->toasts, Texts{});
}

TEST_F(ReviewActionsTest, UnapprovingAGroupSendsOneEditPerApprovedItemOnly) {
  // In G1 only a is approved, so b is left out of the edit. In G2 nothing is approved, so there is
  // neither a request nor a refresh, and both counts stay at 1.
  run(setGroupReviewedWithToast(host_, items_[0], false));
  EXPECT_EQ(sent(), (Texts{R"([{"uid":"a","approved":false}])"}));
  run(setGroupReviewedWithToast(host_, items_[1], false));
  EXPECT_EQ(sent().size(), 1u) << "nothing differs in G2";
  EXPECT_EQ(host_->refreshes, 1);
}

TEST_F(ReviewActionsTest, MarkAndNextMovesOnAtOnceAndApprovesTheStepInOneBatch) {
  const std::vector<ReviewStep> steps = computeReviewSteps(items_).steps;
  host_->controller().goTo("G1");
  // The future is kept and current() is read before it is run to its end, which shows that the
  // step changes without waiting for the answer. The batch then holds b alone, since a is approved
  // already.
  platform::Future<void> acting = markReviewedAndNextWithToast(host_, steps[0], steps);
  EXPECT_EQ(current(), "G2") << "before the edit is answered";
  run(std::move(acting));
  EXPECT_EQ(sent(), (Texts{R"([{"uid":"b","approved":true}])"}));
  // The last step needing review stays where it is and is still approved.
  host_->controller().goTo("__ungrouped__");
  // G1 and G2 still look unreviewed in items_, yet the search does not wrap round to them: it
  // looks only at steps after the current one.
  run(markReviewedAndNextWithToast(host_, steps[2], steps));
  EXPECT_EQ(current(), "__ungrouped__");
  EXPECT_EQ(sent().back(), R"([{"uid":"L","approved":true}])");
}

TEST_F(ReviewActionsTest, UnmarkingAStepRemovesOnlyTheApprovalsItHas) {
  const std::vector<ReviewStep> steps = computeReviewSteps(items_).steps;
  run(unmarkReviewedWithToast(host_, steps[0]));
  EXPECT_EQ(sent(), (Texts{R"([{"uid":"a","approved":false}])"}));
}

struct FailureCase {
  std::string label;
  std::function<platform::Future<void>(std::shared_ptr<ReviewActionHost>,
                                       const std::vector<std::shared_ptr<LineItem>>&)>
      act;
  std::string toast;
};

TEST_F(ReviewActionsTest, FailuresShowOneToastInTheActionsWords) {
  // The refusal has to come from the backend, so each row picks a target with something to change.
  // Unapproving uses G1, where a is approved; with G2 no request would go out and no toast would
  // appear.
  status_ = 400;
  const std::vector<FailureCase> cases = {
      {"mark item",
       [](auto host, const auto& items) { return setItemReviewedWithToast(host, items[0]->childLineItems[1], true); },
       "Failed to mark item: "},
      {"unmark item",
       [](auto host, const auto& items) { return setItemReviewedWithToast(host, items[0]->childLineItems[0], false); },
       "Failed to unmark item: "},
      {"approve group", [](auto host, const auto& items) { return setGroupReviewedWithToast(host, items[0], true); },
       "Failed to approve group: "},
      {"unapprove group", [](auto host, const auto& items) { return setGroupReviewedWithToast(host, items[0], false); },
       "Failed to unapprove group: "},
      {"mark step",
       [](auto host, const auto& items) {
         const auto steps = computeReviewSteps(items).steps;
         return markReviewedAndNextWithToast(host, steps[0], steps);
       },
       "Failed to mark reviewed: "},
      {"unmark step",
       [](auto host, const auto& items) { return unmarkReviewedWithToast(host, computeReviewSteps(items).steps[0]); },
       "Failed to unmark reviewed: "},
  };
  for (const auto& each : cases) {
    // The host is shared by the rows, so toasts left from the row before would spoil the count of
    // one.
    host_->toasts.clear();
    run(each.act(host_, items_));
    ASSERT_EQ(host_->toasts.size(), 1u) << each.label;
    EXPECT_TRUE(host_->toasts[0].starts_with(each.toast)) << each.label << ": " << host_->toasts[0];
    EXPECT_GT(host_->toasts[0].size(), each.toast.size()) << each.label << ": the error's text follows";
  }
  // A refresh follows an edit that succeeded, and none did here.
  EXPECT_EQ(host_->refreshes, 0);
}

TEST_F(ReviewActionsTest, WithoutAClientNothingIsSentAndTheActionSaysSo) {
  // Without a signed-in user the error arises while the client is being made. It takes the same
  // way into a toast as an error from the backend.
  signedIn_.signOut();
  run(setItemReviewedWithToast(host_, items_[0]->childLineItems[1], true));
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(host_->toasts,
            (Texts{"Failed to mark item: AuthRequiredException: Cannot create HTTP client: User not authenticated"}));
}

TEST_F(ReviewActionsTest, AViewThatHasGoneGetsNoToastStepOrRefresh) {
  // An answer of 500 would produce a toast if a request did go out, so the empty list of toasts
  // means something.
  status_ = 500;
  const std::vector<ReviewStep> steps = computeReviewSteps(items_).steps;
  host_->controller().goTo("G1");
  // Set after goTo so that there is a step to stay on. Both actions must look at isShown before
  // moving on, asking for a client or reporting anything.
  host_->shown = false;
  run(markReviewedAndNextWithToast(host_, steps[0], steps));
  run(setItemReviewedWithToast(host_, items_[0]->childLineItems[1], true));
  EXPECT_EQ(current(), "G1");
  EXPECT_EQ(host_->toasts, Texts{});
  EXPECT_EQ(host_->refreshes, 0);
  EXPECT_EQ(sent(), Texts{}) << "the client is not even asked for";
}

}  // namespace
}  // namespace tessarel
