/*
 * Checks how a tree of line items becomes the list of review steps, and what marking a step then
 * asks for. Each group becomes a step, groups inside others included, and the items outside groups
 * share a last one. An item can therefore belong to several steps, which matters when the next
 * open step is sought and when edits are built. Steps point at the items of the tree, so an
 * approval set on an item later shows in steps computed before.
 */
#include "app/services/review_mode/review_step.h"

#include <gtest/gtest.h>

#include "app/services/line_items/line_items_components.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel {
namespace {

using test::idsOf;
using test::itemsFrom;
using Texts = std::vector<std::string>;

constexpr const char* kReviewStepApproval = R"([{"user": {"id": "u1", "firstName": "Ana"}}])";

// G1 (a approved, b (G2 (c)), G3 (d)), then the leaves L1 and L2 at the top level.
std::vector<std::shared_ptr<LineItem>> reviewStepTree() {
  return itemsFrom(std::string(R"([
    {"id": "G1", "lineItemType": "GROUP", "orderKey": 1000, "childLineItems": [
      {"id": "a", "orderKey": 1000, "approvedBy": )") +
                   kReviewStepApproval + R"(},
      {"id": "b", "orderKey": 2000, "childLineItems": [
        {"id": "G2", "lineItemType": "GROUP", "childLineItems": [{"id": "c"}]}]},
      {"id": "G3", "lineItemType": "GROUP", "orderKey": 3000, "childLineItems": [{"id": "d"}]}]},
    {"id": "L1", "orderKey": 2000},
    {"id": "L2", "orderKey": 3000, "approvedBy": )" +
                   kReviewStepApproval + "}]");
}

// Gives one line per step, such as "G2: c", with " reviewed" added once the step counts as
// reviewed.
Texts stepTexts(const std::vector<ReviewStep>& steps) {
  Texts texts;
  for (const auto& step : steps) {
    std::string text = step.id + ":";
    for (const auto& item : step.reviewable) text += " " + *item->id;
    texts.push_back(text + (step.isReviewed() ? " reviewed" : ""));
  }
  return texts;
}

TEST(ReviewStepTest, AGroupReviewsItsLeavesAndTheLeavesOfEveryGroupBelowIt) {
  auto items = reviewStepTree();
  // Item b is no group, yet it has G2 below it. It counts itself, and the walk goes on through it
  // to reach c.
  EXPECT_EQ(idsOf(reviewableItemsInGroup(*items[0])), (Texts{"a", "b", "c", "d"}));
  // L1 is not a group, so it gives an empty list and not itself.
  EXPECT_EQ(idsOf(reviewableItemsInGroup(*items[1])), Texts{});
}

TEST(ReviewStepTest, StepsFollowTheOutlineInPreOrderThenTheUngroupedItems) {
  ReviewSteps review = computeReviewSteps(reviewStepTree());
  // c and d show up under G1 and again under their own groups. The last step is not reviewed,
  // because L2 is approved but L1 is not.
  EXPECT_EQ(stepTexts(review.steps), (Texts{"G1: a b c d", "G2: c", "G3: d", "__ungrouped__: L1 L2"}));
  EXPECT_EQ(review.steps.back().title, "Ungrouped");
  // The step's items hold the group itself, unlike reviewable, which holds the leaves to approve.
  EXPECT_EQ(idsOf(review.steps.front().items), (Texts{"G1"}));
}

TEST(ReviewStepTest, TheCurrentIndexFallsBackToTheFirstStep) {
  auto steps = computeReviewSteps(reviewStepTree()).steps;
  EXPECT_EQ(resolveCurrentStepIndex(steps, std::string("G3")), 2u);
  EXPECT_EQ(resolveCurrentStepIndex(steps, std::string("gone")), 0u);
  EXPECT_EQ(resolveCurrentStepIndex(steps, std::nullopt), 0u);
}

TEST(ReviewStepTest, MarkingReviewedMovesToTheNextStepThatStillNeedsApprovals) {
  auto items = reviewStepTree();
  auto steps = computeReviewSteps(items).steps;
  EXPECT_EQ(nextUnreviewedStepAfter(steps, "G1"), "__ungrouped__") << "G2 and G3 hold only what G1 approves";
  // Marking G2 covers c alone, so G3 with its open d is the next stop.
  EXPECT_EQ(nextUnreviewedStepAfter(steps, "G2"), "G3");
  // Changes the items after the steps were computed; the same steps vector is searched again and
  // has to see it. With c, d and L1 approved, nothing after G1 is open, although b in G1 still is.
  LineItemsComponents::findLineItemByUid(items, "c")->approvedBy = items[2]->approvedBy;
  LineItemsComponents::findLineItemByUid(items, "d")->approvedBy = items[2]->approvedBy;
  LineItemsComponents::findLineItemByUid(items, "L1")->approvedBy = items[2]->approvedBy;
  EXPECT_EQ(nextUnreviewedStepAfter(steps, "G1"), std::nullopt);
  // An unknown id finds no next step; resolveCurrentStepIndex falls back to the first one instead.
  EXPECT_EQ(nextUnreviewedStepAfter(steps, "gone"), std::nullopt);
}

TEST(ReviewStepTest, StepsCarryTheirPathChildrenCostWarningsAndReviewedCount) {
  auto items = itemsFrom(R"([
    {"id": "G1", "name": "Roof", "lineItemType": "GROUP", "childLineItems": [
      {"id": "x", "orderKey": 2000, "warningMessage": "check"},
      {"id": "G2", "name": "Ridge", "lineItemType": "GROUP", "orderKey": 1000, "cost": 400, "childLineItems": [
        {"id": "y", "warningMessage": " "}, {"id": "z", "childLineItems": [{"id": "w", "warningMessage": "low"}]}]}]},
    {"id": "L1", "cost": 50}, {"id": "L2", "cost": 25, "warningMessage": "odd"}])");
  // Borrows the approval from a throwaway item parsed from JSON, which makes x the one reviewed
  // item of G1.
  LineItemsComponents::findLineItemByUid(items, "x")->approvedBy =
      itemsFrom(std::string(R"([{"id": "q", "approvedBy": )") + kReviewStepApproval + "}]")[0]->approvedBy;
  const auto steps = computeReviewSteps(items).steps;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].path, Texts{});
  // The path names the groups above a step and leaves out its own, so the top-level G1 has an
  // empty one.
  EXPECT_EQ(steps[1].path, Texts{"Roof"});
  // Two orders are at work: x is stored first, but G2 has the lower orderKey, 1000 against 2000,
  // so its leaves y and z are shown before x. w is not listed, as it sits under the leaf z.
  EXPECT_EQ(idsOf(steps[0].children), (Texts{"x", "G2"})) << "as stored";
  EXPECT_EQ(idsOf(steps[0].reviewable), (Texts{"y", "z", "x"})) << "in display order";
  EXPECT_EQ(idsOf(reviewableItemsInGroup(*items[0])), (Texts{"x", "y", "z"})) << "in stored order";
  EXPECT_DOUBLE_EQ(steps[0].cost, 400) << "a group costs what it holds";
  // The blank message on y does not count.
  EXPECT_EQ(steps[0].warningCount, 2) << "x, and z for w below it";
  EXPECT_EQ(steps[0].reviewedCount(), 1u);
  EXPECT_EQ(steps[1].warningCount, 1);
  // The ungrouped step adds up its items: 50 for L1 and 25 for L2.
  EXPECT_DOUBLE_EQ(steps[2].cost, 75);
  EXPECT_EQ(steps[2].warningCount, 1);
  EXPECT_EQ(idsOf(steps[2].children), (Texts{"L1", "L2"}));
}

TEST(ReviewStepTest, ApprovalEditsGoOnlyToItemsWhoseApprovalDiffers) {
  auto items = reviewStepTree();
  // Of a, b, c and d only a is approved. Approving therefore edits the other three, starting with
  // b in the order given, and unapproving edits a alone.
  auto reviewable = reviewableItemsInGroup(*items[0]);
  std::vector<Json> approve = reviewApprovalEdits(reviewable, true);
  ASSERT_EQ(approve.size(), 3u);
  EXPECT_EQ(approve[0].dump(), R"({"uid":"b","approved":true})");
  std::vector<Json> unapprove = reviewApprovalEdits(reviewable, false);
  ASSERT_EQ(unapprove.size(), 1u);
  EXPECT_EQ(unapprove[0].dump(), R"({"uid":"a","approved":false})");
}

TEST(ReviewStepTest, AGroupThatContainsItselfEndsTheWalk) {
  auto items = reviewStepTree();
  // Puts G1 below its own descendant G2, so the walk runs G1, b, G2 and back to G1. It must stop
  // there and still list each leaf once, as it does without the loop.
  test::CycleLink loop(LineItemsComponents::findLineItemByUid(items, "G2")->childLineItems, items[0]);
  EXPECT_EQ(idsOf(reviewableItemsInGroup(*items[0])), (Texts{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace tessarel
