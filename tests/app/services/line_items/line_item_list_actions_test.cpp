/*
 * Drives the list's delete, move, drop and quote actions against a fake host and a fake backend. A
 * test ticks ids in the host's state, sets the answers its dialogs will give and passes the action
 * to run(); then it compares the requests, toasts, owner callbacks and remaining selection. The
 * fake dialogs answer at once with ready futures, so it is the backend's replies that an action
 * waits for. Menu entries and texts are checked by plain tests without a host.
 */
#include "app/services/line_items/line_item_list_actions.h"

#include <gtest/gtest.h>

#include "app/services/line_items/line_items_components.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::line_item_list_actions_test {
namespace {

using Texts = std::vector<std::string>;

// Roots G (g1, g2), T (t1 keyed 1000), L.
constexpr const char* kActionsTree = R"([
  {"id": "G", "lineItemType": "GROUP", "orderKey": 1000, "childLineItems": [
    {"id": "g1", "orderKey": 1000, "parentLineItem": {"id": "G"}},
    {"id": "g2", "orderKey": 2000, "parentLineItem": {"id": "G"}}]},
  {"id": "T", "orderKey": 2000, "childLineItems": [{"id": "t1", "orderKey": 1000, "parentLineItem": {"id": "T"}}]},
  {"id": "L", "orderKey": 3000}])";

// The view side of the actions, recording what they showed and called.
class FakeHost : public LineItemListActionHost {
 public:
  // The items are built by their default initializer before this body runs, so the state starts
  // with the whole tree. The container is kept by reference and must outlive the host.
  explicit FakeHost(platform::ProviderContainer& container) : container_(container) { state_.setLineItems(items); }

  bool isShown() const override { return shown; }
  HierarchicalLineItemsListState& state() override { return state_; }
  platform::ProviderContainer& container() override { return container_; }
  // One vector takes all four kinds, with the kind as a prefix, so a single comparison checks
  // kind, text and order.
  void showSuccessToast(const std::string& message) override { toasts.push_back("success " + message); }
  void showWarningToast(const std::string& message) override { toasts.push_back("warning " + message); }
  void showErrorToast(const std::string& message) override { toasts.push_back("error " + message); }
  void showInfoToast(const std::string& message) override { toasts.push_back("info " + message); }
  platform::Future<bool> confirmDelete(std::string title, std::string message) override {
    questions.push_back(title + " | " + message);
    return platform::Future<bool>::ready(confirmAnswer);
  }
  // A null pick leaves the answer empty. Otherwise the id is looked up in the whole tree and not
  // in the targets, so offered has to be checked to know what the user could choose.
  platform::Future<std::optional<std::shared_ptr<LineItem>>> pickMoveTarget(std::vector<LineItemMoveTarget> targets,
                                                                            int selectedCount) override {
    for (const auto& target : targets) offered.push_back(*target.item->id);
    std::optional<std::shared_ptr<LineItem>> chosen;
    if (pick) chosen = item(pick);
    return platform::Future<std::optional<std::shared_ptr<LineItem>>>::ready(chosen);
  }
  // An empty return tells the action to send its own DELETE requests; a future means the owner has
  // taken the ids over.
  std::optional<platform::Future<void>> deleteLineItems(std::vector<std::string> ids) override {
    if (!ownDelete) return std::nullopt;
    ownDeleted = ids;
    return platform::Future<void>::ready();
  }
  // The ids are recorded even when customerQuote is unset, so quotedIds tells whether the dialog
  // was opened and not whether a quote was made.
  platform::Future<std::optional<LineItemCustomerQuoteResult>> sendToCustomer(std::vector<std::string> ids) override {
    quotedIds = std::move(ids);
    return platform::Future<std::optional<LineItemCustomerQuoteResult>>::ready(customerQuote);
  }
  platform::Future<bool> requestQuote(std::vector<std::string> ids) override {
    quotedIds = std::move(ids);
    return platform::Future<bool>::ready(quoteRequestMade);
  }
  void lineItemsChanged() override { ++changed; }
  void itemsDeleted() override { ++deleted; }
  void sentToCustomer() override { ++sentQuotes; }
  void quoteRequested() override { ++requestedQuotes; }

  std::shared_ptr<LineItem> item(const char* id) const { return LineItemsComponents::findLineItemByUid(items, id); }

  std::vector<std::shared_ptr<LineItem>> items = test::itemsFrom(kActionsTree);
  bool shown = true;
  bool confirmAnswer = true;
  const char* pick = nullptr;
  bool ownDelete = false;
  Texts ownDeleted;
  Texts toasts;
  Texts questions;
  Texts offered;
  int changed = 0;
  int deleted = 0;
  std::optional<LineItemCustomerQuoteResult> customerQuote;
  bool quoteRequestMade = false;
  Texts quotedIds;
  int sentQuotes = 0;
  int requestedQuotes = 0;

 private:
  platform::ProviderContainer& container_;
  HierarchicalLineItemsListState state_;
};

class LineItemListActionsTest : public test::ApiClientTest {
 protected:
  LineItemListActionsTest() : host_(std::make_shared<FakeHost>(signedIn_.container)) {
    backend_.on("PUT", "/go-api/line-items/batch-edit",
                [](const test::FakeRequest&) { return test::reply(200, R"({"items": []})"); });
  }

  // Writes each request as "METHOD path", followed by the items array when there is a body. A body
  // is therefore expected to be JSON with an "items" key; a DELETE without one shows as method and
  // path alone.
  Texts sent() const {
    Texts lines;
    for (const auto& request : backend_.requests()) {
      lines.push_back(request.method + " " + request.path +
                      (request.body.empty() ? "" : " " + Json::parse(request.body)["items"].dump()));
    }
    return lines;
  }
  // The action must complete even when its requests fail, because failures are reported by toast
  // and not through the future.
  void run(platform::Future<void> acting) { EXPECT_EQ(outcomeOf(test::done(std::move(acting))), "done"); }

  // Declared before host_, since the host refers to its container: members are built in this order
  // and destroyed in reverse.
  test::SignedInContainer signedIn_;
  std::shared_ptr<FakeHost> host_;
};

TEST(LineItemDeleteQuestionTest, TheQuestionCountsTheIndependentSubtrees) {
  EXPECT_EQ(lineItemDeleteQuestion(1).message,
            "Are you sure you want to delete 1 line item and any nested items? This cannot be undone.");
  EXPECT_EQ(lineItemDeleteQuestion(2).message,
            "Are you sure you want to delete 2 line items and any nested items? This cannot be undone.");
  // With nothing selected the words about nested items are left out.
  EXPECT_EQ(lineItemDeleteQuestion(0).message, "Are you sure you want to delete 0 line items? This cannot be undone.");
  EXPECT_EQ(lineItemDeleteQuestion(1).title, "Delete line items");
}

TEST_F(LineItemListActionsTest, DeletingATickedGroupAsksAboutOneItemAndDeletesAllThreeIds) {
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest&) { return test::reply(204); });
  // Ticking a group ticks its children too: three ids are selected, yet the question counts one,
  // because "g1" and "g2" lie under "G".
  host_->state().onCheckboxChanged("G", true);
  EXPECT_EQ(host_->state().selectedIds().size(), 3u);
  run(deleteSelectedLineItems(host_));
  EXPECT_EQ(host_->questions, (Texts{"Delete line items | Are you sure you want to delete 1 line item and any nested "
                                     "items? This cannot be undone."}));
  Texts paths = sent();
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths,
            (Texts{"DELETE /go-api/line-items/G", "DELETE /go-api/line-items/g1", "DELETE /go-api/line-items/g2"}));
  // The singular follows the one independent subtree, not the three ids.
  EXPECT_EQ(host_->toasts, (Texts{"success Line item deleted"}));
  EXPECT_FALSE(host_->state().hasSelection());
  EXPECT_EQ(host_->deleted, 1);
}

TEST_F(LineItemListActionsTest, TheOwnersDeleteSendsNothingOfItsOwn) {
  host_->ownDelete = true;
  host_->state().onCheckboxChanged("L", true);
  host_->state().onCheckboxChanged("T", true);
  run(deleteSelectedLineItems(host_));
  // The ids keep the order of ticking, "L" before "T", and "t1" comes along with its parent. The
  // two subtrees make the toast plural.
  EXPECT_EQ(host_->ownDeleted, (Texts{"L", "T", "t1"}));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(host_->toasts, (Texts{"success Line items deleted"}));
  EXPECT_EQ(host_->deleted, 1);
}

TEST_F(LineItemListActionsTest, APartlyFailedDeleteKeepsTheFailedIdsTickedAndStillReloads) {
  // A 404 counts as deleted, since the item is gone either way, so "g1" is unticked; the 500
  // leaves "g2" ticked for another try. "G" itself succeeds.
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest& request) {
    if (request.path.ends_with("/g1")) return test::reply(404);
    if (request.path.ends_with("/g2")) return test::reply(500);
    return test::reply(204);
  });
  host_->state().onCheckboxChanged("G", true);
  run(deleteSelectedLineItems(host_));
  EXPECT_EQ(host_->state().selectedIds(), (Texts{"g2"}));
  ASSERT_EQ(host_->toasts.size(), 1u);
  EXPECT_TRUE(host_->toasts[0].starts_with("error Failed to delete line items: ")) << host_->toasts[0];
  EXPECT_EQ(host_->deleted, 1);
}

TEST_F(LineItemListActionsTest, NothingIsDeletedWithoutAYesAndNothingShownOnceTheListIsGone) {
  host_->state().onCheckboxChanged("L", true);
  host_->confirmAnswer = false;
  run(deleteSelectedLineItems(host_));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(host_->deleted, 0);

  test::FakeHold hold;
  backend_.onPrefix("DELETE", "/go-api/line-items/",
                    [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 204, .hold = hold}; });
  host_->confirmAnswer = true;
  auto deleting = deleteSelectedLineItems(host_);
  // Waits until the backend holds the request, so that the list vanishes while the delete is under
  // way and not before it is sent.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  host_->shown = false;
  hold.release();
  run(std::move(deleting));
  // The action has to ask isShown() again after the wait, and then leave toasts, callbacks and
  // selection alone.
  EXPECT_TRUE(host_->toasts.empty());
  EXPECT_EQ(host_->deleted, 0);
  EXPECT_TRUE(host_->state().hasSelection());
}

TEST_F(LineItemListActionsTest, MovingTheSelectionPutsItAfterTheTargetsChildrenAndOpensIt) {
  host_->state().onCheckboxChanged("L", true);
  host_->pick = "T";
  run(moveSelectedLineItemsToParent(host_));
  // Nested items are offered as well; only "L", the one being moved, is missing.
  EXPECT_EQ(host_->offered, (Texts{"G", "g1", "g2", "T", "t1"}));
  // The parent is written first and the key second. "T" already has "t1" at 1000, so "L" gets 2000
  // and lands after it.
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"L","parentLineItem":{"id":"T"}}])",
                           R"(PUT /go-api/line-items/batch-edit [{"uid":"L","orderKey":2000}])"}));
  EXPECT_EQ(host_->toasts, (Texts{"success Line items moved"}));
  EXPECT_FALSE(host_->state().hasSelection());
  EXPECT_TRUE(host_->state().isExpanded("T"));
  EXPECT_EQ(host_->changed, 1);
}

TEST_F(LineItemListActionsTest, AMoveWithNowhereToGoWarnsAndOpensNoDialog) {
  // Ticking the three roots selects the whole tree, so no item is left to move under. The pick
  // stays set to show that the dialog is never asked.
  for (const char* id : {"G", "T", "L"}) host_->state().onCheckboxChanged(id, true);
  host_->pick = "T";
  run(moveSelectedLineItemsToParent(host_));
  EXPECT_EQ(host_->toasts, (Texts{"warning No available parent line items"}));
  EXPECT_TRUE(host_->offered.empty());
  EXPECT_TRUE(sent().empty());
}

TEST_F(LineItemListActionsTest, AFailedDropShowsItsErrorAndTheOwnerStillReloads) {
  backend_.on("PUT", "/go-api/line-items/batch-edit",
              [](const test::FakeRequest&) { return test::reply(400, R"({"message": "stale"})"); });
  run(dropLineItemRelativeTo(host_, host_->item("L"), host_->item("g1"), LineItemDropPosition::below));
  ASSERT_EQ(host_->toasts.size(), 1u);
  EXPECT_TRUE(host_->toasts[0].starts_with("error Failed to reorder line items: ")) << host_->toasts[0];
  // lineItemsChanged() runs after a failure too, so the owner can reload what the backend really
  // holds.
  EXPECT_EQ(host_->changed, 1);

  run(dropLineItemOnParent(host_, host_->item("L"), host_->item("t1")));
  ASSERT_EQ(host_->toasts.size(), 2u);
  EXPECT_TRUE(host_->toasts[1].starts_with("error Failed to move line item: ")) << host_->toasts[1];
  EXPECT_EQ(host_->changed, 2);
}

TEST_F(LineItemListActionsTest, ADropOnARowsMiddleUnticksTheMovedItemsAndOpensTheTarget) {
  // The dragged row is "L", but it is ticked, so "g2" moves with it: two items times two requests
  // gives the four below.
  host_->state().onCheckboxChanged("L", true);
  host_->state().onCheckboxChanged("g2", true);
  run(dropLineItemOnParent(host_, host_->item("L"), host_->item("t1")));
  EXPECT_EQ(sent().size(), 4u) << "a parent and a key for each of the two independent ticked items";
  EXPECT_FALSE(host_->state().hasSelection());
  EXPECT_TRUE(host_->state().isExpanded("t1"));
  EXPECT_EQ(host_->changed, 1);
  EXPECT_TRUE(host_->toasts.empty());
}

TEST_F(LineItemListActionsTest, RefusedDropsSendNothing) {
  // Three reasons to refuse: a place beside "g1" would put "G" inside itself, "g1" already lies
  // under "G", and "T" cannot go under its own child.
  run(dropLineItemRelativeTo(host_, host_->item("G"), host_->item("g1"), LineItemDropPosition::above));
  run(dropLineItemOnParent(host_, host_->item("g1"), host_->item("G")));
  run(dropLineItemOnParent(host_, host_->item("T"), host_->item("t1")));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(host_->changed, 0);
}

}  // namespace
}  // namespace tessarel::line_item_list_actions_test

namespace tessarel::line_item_list_actions_test {
namespace {

TEST(LineItemBulkMenuTest, TheEntriesFollowTheListsRightsAndItsAssessment) {
  struct Case {
    const char* label;
    bool readOnly;
    bool hasAssessmentId;
    bool canDelete;
    std::vector<std::string> entries;  // value, "-" for a divider, "(off)" after a disabled one, "!" destructive
  };
  // Rights remove entries, while a missing assessment only switches the two quote entries off. The
  // divider needs something on both sides, so it goes when either the deletion or the writing
  // entries are absent.
  const Case cases[] = {
      {"writable with an assessment",
       false,
       true,
       true,
       {"request_quote", "send_to_customer", "move_to_parent", "-", "delete!"}},
      {"writable without an assessment",
       false,
       false,
       true,
       {"request_quote(off)", "send_to_customer(off)", "move_to_parent", "-", "delete!"}},
      {"writable without deletions", false, true, false, {"request_quote", "send_to_customer", "move_to_parent"}},
      {"read-only taking deletions", true, true, true, {"delete!"}},
      {"read-only without deletions", true, true, false, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    std::vector<std::string> entries;
    for (const auto& entry : lineItemBulkMenuEntries(row.readOnly, row.hasAssessmentId, row.canDelete)) {
      entries.push_back(entry.divider ? "-"
                                      : entry.value + (entry.enabled ? "" : "(off)") + (entry.destructive ? "!" : ""));
    }
    EXPECT_EQ(entries, row.entries);
  }
  EXPECT_EQ(lineItemSelectedCountText(3), "3 selected");
}

TEST(LineItemQuoteToastTest, TheCustomerQuoteToastFollowsItsMailOutcome) {
  using Outcome = LineItemCustomerQuoteResult::MailOutcome;
  // The flag is true when the mail is on its way, now or later, and false otherwise. An absent
  // outcome reads like a failed one.
  const std::vector<std::pair<std::optional<Outcome>, LineItemQuoteToast>> cases = {
      {Outcome::sent, {true, "Quote created and email sending"}},
      {Outcome::scheduled, {true, "Quote created and email sending"}},
      {Outcome::draftSaved, {false, "Quote created and email draft saved"}},
      {Outcome::discarded, {false, "Quote created; email not sent"}},
      {Outcome::failed, {false, "Quote created; email not sent"}},
      {std::nullopt, {false, "Quote created; email not sent"}},
  };
  for (const auto& [outcome, toast] : cases) {
    EXPECT_EQ(lineItemCustomerQuoteToast({outcome}), toast) << (outcome ? static_cast<int>(*outcome) : -1);
  }
}

TEST_F(LineItemListActionsTest, AQuoteMadeFromTheSelectionEmptiesItAndSaysSo) {
  host_->state().onCheckboxChanged("G", true);
  host_->customerQuote = LineItemCustomerQuoteResult{LineItemCustomerQuoteResult::MailOutcome::draftSaved};
  run(sendSelectedLineItemsToCustomer(host_, true));
  // The dialogs get every selected id, nested ones included, not just the independent subtrees.
  EXPECT_EQ(host_->quotedIds, (Texts{"G", "g1", "g2"}));
  EXPECT_EQ(host_->toasts, (Texts{"info Quote created and email draft saved"}));
  EXPECT_FALSE(host_->state().hasSelection());
  EXPECT_EQ(host_->sentQuotes, 1);

  host_->state().onCheckboxChanged("L", true);
  host_->quoteRequestMade = true;
  run(requestQuoteForSelectedLineItems(host_, true));
  EXPECT_EQ(host_->quotedIds, (Texts{"L"}));
  EXPECT_EQ(host_->toasts.back(), "success Quote request created");
  EXPECT_FALSE(host_->state().hasSelection());
  EXPECT_EQ(host_->requestedQuotes, 1);
  // Quotes go through the host's dialogs, so these actions send nothing to the backend themselves.
  EXPECT_EQ(sent(), Texts{});
}

TEST_F(LineItemListActionsTest, ACancelledQuoteDialogOrAGoneListChangesNothing) {
  host_->state().onCheckboxChanged("L", true);
  // Both dialogs are opened here but answer with no result, which is the same as cancelling.
  run(sendSelectedLineItemsToCustomer(host_, true));
  run(requestQuoteForSelectedLineItems(host_, true));
  host_->customerQuote = LineItemCustomerQuoteResult{LineItemCustomerQuoteResult::MailOutcome::sent};
  host_->quoteRequestMade = true;
  // Clears what the cancelled dialogs recorded, so that an empty list below proves no dialog was
  // opened.
  host_->quotedIds.clear();
  run(sendSelectedLineItemsToCustomer(host_, false));
  EXPECT_EQ(host_->quotedIds, Texts{}) << "no dialog without an assessment";
  // Both dialogs would answer with success now, so it is the hidden list alone that must stop any
  // change.
  host_->shown = false;
  run(sendSelectedLineItemsToCustomer(host_, true));
  run(requestQuoteForSelectedLineItems(host_, true));
  EXPECT_TRUE(host_->state().hasSelection());
  EXPECT_EQ(host_->toasts, Texts{});
  EXPECT_EQ(host_->sentQuotes + host_->requestedQuotes, 0);
}

}  // namespace
}  // namespace tessarel::line_item_list_actions_test
