// The list in review mode in a real window: when it offers the "Review" chip, what the header and the rows' approval
// buttons show, the step's totals, approvals sent through the signed-in client, the step kept across a refresh, and
// a list that goes while its approval is on its way.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/review_approval_button.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/providers/line_items_notifications.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::hierarchical_line_items_list_review_test {
namespace {

using Texts = std::vector<std::string>;

// One approver; the first name is what the approval tooltip shows.
constexpr const char* kApproval = R"([{"user": {"id": "u1", "firstName": "Ana"}}])";

// Roof (r1, r2, both approved), Walls (w1 with the dependency d1, w2 holding w2a), then the top-level leaf L.
std::string treeJson(bool withWalls = true) {
  // The costs give Roof 100 + 20 = 120 and Walls 40 + 10 = 50. The pieces before L end with a
  // comma, so the array stays valid JSON with or without Walls, and leaving Walls out turns three
  // steps into two.
  std::string json = std::string(R"([{"id":"G","lineItemType":"GROUP","name":"Roof","orderKey":1000,"childLineItems":[
    {"id":"r1","name":"Sheets","orderKey":1000,"cost":100,"approvedBy":)") +
                     kApproval + R"(},{"id":"r2","name":"Flashing","orderKey":2000,"cost":20,"approvedBy":)" +
                     kApproval + "}]},";
  if (withWalls) {
    json += R"({"id":"H","lineItemType":"GROUP","name":"Walls","orderKey":2000,"childLineItems":[
      {"id":"w1","name":"Paint","orderKey":1000,"cost":40,"dependencyLineItems":[{"id":"d1","name":"Primer"}]},
      {"id":"w2","name":"Patch","orderKey":2000,"cost":10,"childLineItems":[{"id":"w2a","name":"Filler"}]}]},)";
  }
  return json + R"({"id":"L","name":"Skip bin","orderKey":3000,"cost":50}])";
}

// The signed-in base supplies the container, the fake backend with its request log, and
// editStatus_ and editHold_, which decide how and when an edit is answered. A successful approval
// raises lineItemsVersionProvider; new items then come from the test itself through
// setLineItems(), as no owner is there to reload them.
class HierarchicalLineItemsListReviewTest : public test::SignedInLineItemViewWindowTest {
 protected:
  std::unique_ptr<HierarchicalLineItemsList> showList(HierarchicalLineItemsListOptions options = {},
                                                      std::string assessmentId = "asm-1",
                                                      const std::string& json = treeJson()) {
    auto list = std::make_unique<HierarchicalLineItemsList>(container_, std::move(assessmentId), std::move(options));
    list->set_size_request(-1, 460);
    list->setLineItems(test::itemsFrom(json));
    // Everything is opened first, so a button missing from a nested row means that it is not
    // offered and not that the row is shut.
    list->state().expandAll();
    show(*list, 1280, 620);
    return list;
  }

  void switchOn(HierarchicalLineItemsList& list) {
    // This clicks the toggle, so it turns review mode off if it was on.
    list.reviewToggle().clicked();
    settle();
    settle();
  }

  void press(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    // An ASSERT in a helper leaves only the helper: after a missing button the test goes on,
    // marked as failed.
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  ReviewApprovalButton* approval(const std::string& name) { return findAs<ReviewApprovalButton>(name); }
  std::string currentStep() {
    // Reads the asm-1 controller whatever list is shown; a dash stands for no current step.
    return container_.read(reviewModeControllerProvider("asm-1")).currentStepId.value_or("-");
  }
};

TEST_F(HierarchicalLineItemsListReviewTest, TheChipIsOfferedOnlyToAWritableListOfAnAssessmentWithSteps) {
  struct Case {
    std::string label;
    HierarchicalLineItemsListOptions options;
    std::string assessmentId;
    std::string json;
    bool offered;
  };
  std::vector<Case> cases;
  cases.push_back({"an assessment's writable list", {}, "asm-1", treeJson(), true});
  cases.push_back({"without an assessment", {}, "", treeJson(), false});
  cases.push_back({"read-only", {.readOnly = true}, "asm-1", treeJson(), false});
  cases.push_back({"without items there is no step", {}, "asm-1", "[]", false});
  // The reference is not const because the options are moved out, so each case serves for one
  // pass. Each list is destroyed at the end of its turn, before the next is shown.
  for (auto& each : cases) {
    auto list = showList(std::move(each.options), each.assessmentId, each.json);
    EXPECT_EQ(shown("review_mode_toggle"), each.offered) << each.label;
    if (each.offered) {
      EXPECT_EQ(list->reviewToggle().get_label(), "Review");
      EXPECT_EQ(list->reviewToggle().get_tooltip_text(), "Review mode");
    }
  }
}

TEST_F(HierarchicalLineItemsListReviewTest, ReviewModeShowsTheStepsRowsTheHeaderAndTheApprovalButtons) {
  // 999 matches no step's sum, so the total bar's figure tells whether it comes from the step or
  // from the owner.
  auto list = showList({.showTotals = true, .totalCost = 999});
  EXPECT_FALSE(shown("review_progress_header"));
  switchOn(*list);
  ASSERT_TRUE(shown("review_progress_header"));
  EXPECT_TRUE(list->reviewToggle().get_active());
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 1 of 3");
  EXPECT_EQ(list->reviewHeader().infoText(), "2/2 reviewed · $120.00");
  // Both Roof items are approved, so the header offers to take the approval back instead of
  // marking and moving on.
  EXPECT_TRUE(shown("review_unmark"));
  EXPECT_FALSE(shown("review_mark_next"));
  EXPECT_FALSE(find("review_prev")->is_sensitive());
  EXPECT_FALSE(list->rowIndexOf("L")) << "only the step's rows show";
  ASSERT_NE(approval("review_group_G"), nullptr);
  EXPECT_EQ(approval("review_group_G")->labelText(), "Approved");
  EXPECT_EQ(approval("review_group_G")->get_tooltip_text(),
            "Approved by Ana\nTap to unapprove all items in this group");
  EXPECT_EQ(approval("review_item_r1")->labelText(), "Approved");
  EXPECT_EQ(list->totalBar().inputs().total, 120) << "the step's sum, not the owner's figure";
  EXPECT_TRUE(list->outlineRailShown());
  EXPECT_TRUE(shown("review_outline_step_H"));
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_review_header"));

  press("review_next");
  settle();
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 2 of 3");
  // w1 and w2 alone are counted, 40 + 10 = 50; w2a below w2 and the dependency d1 do not add to
  // the two.
  EXPECT_EQ(list->reviewHeader().infoText(), "0/2 reviewed · $50.00");
  EXPECT_TRUE(shown("review_mark_next"));
  EXPECT_EQ(approval("review_group_H")->labelText(), "Approve all");
  EXPECT_EQ(approval("review_item_w1")->labelText(), "Approve");
  EXPECT_TRUE(shown("line_item_row_w2a"));
  EXPECT_EQ(approval("review_item_w2a"), nullptr) << "under an item, not a group";
  EXPECT_EQ(approval("review_item_d1"), nullptr) << "a dependency row";

  list->reviewToggle().clicked();
  settle();
  EXPECT_FALSE(shown("review_progress_header"));
  EXPECT_EQ(approval("review_group_G"), nullptr);
  EXPECT_TRUE(list->rowIndexOf("L"));
  EXPECT_EQ(list->totalBar().inputs().total, 999) << "outside review mode the owner's figure";
}

TEST_F(HierarchicalLineItemsListReviewTest, ANestedStepShowsItsPathBeforeItsTitleAndCountsItsWarnings) {
  auto list = showList({}, "asm-1", R"([
    {"id": "O", "name": "Roof", "lineItemType": "GROUP", "orderKey": 1000, "childLineItems": [
      {"id": "I", "name": "Ridge", "lineItemType": "GROUP", "childLineItems": [
        {"id": "i1", "name": "Capping", "cost": 80, "warningMessage": "Check the length"},
        {"id": "i2", "name": "Bedding", "cost": 30, "warningMessage": "No rate"}]}]}])");
  switchOn(*list);
  ASSERT_TRUE(shown("review_progress_header"));
  EXPECT_EQ(list->reviewHeader().titleText(), "Roof");
  press("review_next");
  settle();
  // Ridge lies inside Roof and is a step of its own, so the title gives the path. 80 + 30 = 110,
  // and both items carry a warning, hence the 2.
  EXPECT_EQ(list->reviewHeader().titleText(), "Roof \u203A Ridge");
  EXPECT_EQ(list->reviewHeader().infoText(), "0/2 reviewed · $110.00 · \u26A0 2");
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_review_header_path"));
}

TEST_F(HierarchicalLineItemsListReviewTest, ATopLevelItemOfTheUngroupedStepHasItsOwnApprovalButton) {
  auto list = showList();
  switchOn(*list);
  // The controller goes straight to the step for items outside every group, without walking
  // through the others.
  container_.notifier(reviewModeControllerProvider("asm-1")).goTo(ReviewStep::kUngroupedId);
  settle();
  settle();
  ASSERT_NE(approval("review_item_L"), nullptr);
  EXPECT_EQ(approval("review_item_L")->labelText(), "Approve");
}

// Off, the list works out no steps; switching on takes them from the items as they are by then.
TEST_F(HierarchicalLineItemsListReviewTest, ItemsChangedWhileOffGiveTheirOwnStepsWhenSwitchedOn) {
  auto list = showList({}, "asm-1", treeJson(false));
  list->setLineItems(test::itemsFrom("[]"));
  settle();
  EXPECT_FALSE(shown("review_mode_toggle")) << "no item, no step";
  list->setLineItems(test::itemsFrom(treeJson()));
  list->state().expandAll();
  settle();
  EXPECT_TRUE(shown("review_mode_toggle"));
  switchOn(*list);
  // Three steps include Walls, which the list lacked when it was built, so they cannot have been
  // kept from the first items.
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 1 of 3");
  EXPECT_TRUE(shown("review_outline_step_H"));
  press("review_next");
  settle();
  EXPECT_EQ(list->reviewHeader().infoText(), "0/2 reviewed · $50.00");
  // Walls is the current step when it vanishes. Only the number of steps is checked here; where
  // the list moves to is another test's subject.
  list->setLineItems(test::itemsFrom(treeJson(false)));
  settle();
  EXPECT_NE(list->reviewHeader().stepText().find(" of 2"), std::string::npos)
      << "on, a change of the items updates the steps";
}

TEST_F(HierarchicalLineItemsListReviewTest, OneStepHasAHeaderButNoOutline) {
  // Two loose items share one step. With nowhere else to go, the outline stays away and the next
  // button is insensitive.
  auto list = showList({}, "asm-1", R"([{"id":"L","name":"Skip bin"},{"id":"M","name":"Labour"}])");
  switchOn(*list);
  EXPECT_TRUE(shown("review_progress_header"));
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 1 of 1");
  EXPECT_FALSE(list->outlineRailShown());
  EXPECT_FALSE(find("review_next")->is_sensitive());
}

TEST_F(HierarchicalLineItemsListReviewTest, ApprovingSendsOneEditThroughTheSignedInClientAndRefreshes) {
  auto list = showList();
  switchOn(*list);
  press("review_next");
  settle();
  approval("review_item_w1")->clicked();
  // The version goes up once the edit has succeeded, which makes it the condition to wait for
  // before the request log is read or cleared.
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(lineItemsVersionProvider) == 1; }));
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"w1","approved":true}])"}));
  backend_.clearRequests();
  // Marks all of Walls in one request. w1 is in it again: the test has given the list no new items
  // since its first approval.
  press("review_mark_next");
  // Checked before the loop runs again, so the step cannot have waited for the reply.
  EXPECT_EQ(currentStep(), "__ungrouped__") << "the next step shows at once";
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(lineItemsVersionProvider) == 2; }));
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"w1","approved":true},)"
                           R"({"uid":"w2","approved":true}])"}));
  settle();
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 3 of 3");

  // From here the backend answers edits with 400. A failed edit leaves the version at 2, so the
  // loop has to wait for the toast instead.
  editStatus_ = 400;
  backend_.clearRequests();
  press("review_prev");
  settle();
  approval("review_item_w1")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !toastText().empty(); }));
  EXPECT_TRUE(toastText().starts_with("Failed to mark item: ")) << toastText();
  EXPECT_EQ(container_.read(lineItemsVersionProvider), 2);
}

TEST_F(HierarchicalLineItemsListReviewTest, AfterARefreshTheStepStaysOrMovesToItsNearestNeighbour) {
  auto list = showList();
  switchOn(*list);
  press("review_next");
  settle();
  EXPECT_EQ(currentStep(), "H");
  list->setLineItems(test::itemsFrom(treeJson()));
  settle();
  settle();
  EXPECT_EQ(currentStep(), "H") << "its group still exists";
  // With Walls gone, Roof and the ungrouped step remain, and the one that followed Walls takes
  // over as step 2 of 2.
  list->setLineItems(test::itemsFrom(treeJson(false)));
  settle();
  settle();
  EXPECT_EQ(currentStep(), "__ungrouped__");
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 2 of 2");
}

TEST_F(HierarchicalLineItemsListReviewTest, AListThatGoesWhileItsApprovalIsOnItsWayShowsAndRefreshesNothing) {
  // The edit itself is not called back: the approval the user gave still reaches the server.
  editHold_ = test::FakeHold();
  auto list = showList();
  switchOn(*list);
  press("review_next");
  settle();
  approval("review_item_w1")->clicked();
  // The list may go only when the backend has the request in hand; any sooner, and the case could
  // be an edit that was never sent.
  ASSERT_TRUE(test::runLoopUntil([&] { return editHold_->held() == 1; }));
  content_.remove(*list);
  list.reset();
  // The reply is let go after the list is destroyed, and 30 s of test time follow, so a late
  // refresh or toast would show up in the checks.
  editHold_->release();
  settle();
  advance(std::chrono::seconds(30));
  EXPECT_EQ(backend_.requests().size(), 1u) << "no refresh";
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(container_.read(lineItemsVersionProvider), 0);
  EXPECT_EQ(newLogLines(), Texts{});
}

TEST_F(HierarchicalLineItemsListReviewTest, InTheTableViewTheGridsRowsCarryTheApprovalButtons) {
  // The mode is set before the list is built, so the list starts as a table.
  container_.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  auto list = showList({.saves = LineItemSaveToasts{}});
  switchOn(*list);
  Gtk::Widget* table = find("line_item_table");
  ASSERT_TRUE(table && table->is_visible());
  auto* button = test::findWidgetAs<ReviewApprovalButton>(*table, "review_item_r1");
  ASSERT_NE(button, nullptr) << "the grid's row of r1";
  EXPECT_EQ(button->labelText(), "Approved");
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_review_test
