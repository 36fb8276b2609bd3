/*
 * Drives the line-item handler against a scripted backend and checks both ends of each operation:
 * the request that goes out, and the toasts, dialogs and line-item tree that result. A test first
 * scripts the reply for a path, then calls the handler and passes the returned future to
 * complete(), which sees it through. Where the state in between matters, the reply carries a
 * FakeHold, the test looks around while the request is held, and only then releases it. The
 * builder of the creation body is tested alone, without the fixture, under a fixed clock.
 */
#include "app/screens/assessments/handlers/line_item_handler.h"

#include <gtest/gtest.h>

#include "app/services/providers/line_items_notifications.h"
#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/assessments/handlers/handlers_test_fixture.h"

namespace tessarel::test {
namespace {

constexpr const char* kLineItemHandlerCreatePath = "/go-api/line-items";
constexpr const char* kBatchPath = "/go-api/line-items/batch-edit";
// Ends in the id of the item that the deletion tests take from the fixture's tree, so a delete of
// another item would not be counted here.
constexpr const char* kDeletePath = "/go-api/line-items/l1";

LineItem newItem(std::optional<std::string> type, std::optional<std::string> unit = std::nullopt) {
  LineItem item{std::string()};
  item.name = "Ceiling";
  item.lineItemType = std::move(type);
  item.description = "Repaint ceiling";
  item.unit = std::move(unit);
  return item;
}

struct CreateBodyCase {
  const char* label;
  LineItem item;
  // Decides whether the builder gets a user or a null pointer; with null the body has no
  // modifiedBy key at all.
  bool withUser;
  std::string expected;
};

TEST(BuildLineItemCreateDataTest, WritesTheKeysInOrderWithTheDefaultUnitOfTheType) {
  platform::VirtualClock clock(1714557600123);  // 2024-05-01T10:00:00.123Z
  // Has to be in place before a body is built: createdAt and updatedAt come from this clock, and
  // the expected text holds its exact milliseconds.
  platform::ScopedClock installed(clock);
  LineItem priced = newItem("MATERIAL", "m2");
  priced.quantity = 3;
  priced.unitPrice = 12.5;
  priced.margin = 0.2;
  priced.discount = 0.1;
  // Of this user only the id reaches the body; the expected modifiedBy entry carries neither the
  // address nor the names.
  const User user("user-a", "a@b.nz", "Ann", "Lee");
  const std::vector<CreateBodyCase> cases = {
      {"labour without a unit takes hours", newItem("LABOUR"), false,
       R"({"name":"Ceiling","lineItemType":"LABOUR","description":"Repaint ceiling","quantity":0.0,"unit":"hours",)"
       R"("unitPrice":null,"margin":null,"discount":null,"isChecked":true})"},
      {"overhead in any case takes %", newItem("overhead"), false,
       R"({"name":"Ceiling","lineItemType":"overhead","description":"Repaint ceiling","quantity":0.0,"unit":"%",)"
       R"("unitPrice":null,"margin":null,"discount":null,"isChecked":true})"},
      {"any other type takes each", newItem(std::nullopt), false,
       R"({"name":"Ceiling","lineItemType":null,"description":"Repaint ceiling","quantity":0.0,"unit":"each",)"
       R"("unitPrice":null,"margin":null,"discount":null,"isChecked":true})"},
      {"an own unit and prices stay; a user adds modifiedBy", priced, true,
       R"({"name":"Ceiling","lineItemType":"MATERIAL","description":"Repaint ceiling","quantity":3.0,"unit":"m2",)"
       R"("unitPrice":12.5,"margin":0.2,"discount":0.1,"isChecked":true,"modifiedBy":[{"user":{"id":"user-a"},)"
       R"("createdAt":"2024-05-01T10:00:00.123Z","updatedAt":"2024-05-01T10:00:00.123Z"}]})"},
  };
  for (const CreateBodyCase& row : cases) {
    // Comparing the dumped text, not the parsed values, also fixes the order of the keys and the
    // form of the numbers: a quantity set as 3 has to come out as 3.0.
    EXPECT_EQ(buildLineItemCreateData(row.item, row.withUser ? &user : nullptr).dump(), row.expected) << row.label;
  }
}

class LineItemHandlerTest : public HandlersTest {
 protected:
  // Makes a new handler on every call. In the tests it is a temporary that dies at the end of the
  // statement while its future may still be running, so an operation must hold on to what it
  // needs, and anything shared between two edits must live outside the handler object.
  LineItemHandler handler() { return LineItemHandler(context(), container_, "a1"); }
  // Reads the tree afresh on each call, so a call after an edit sees what the provider holds by
  // then. Only the top level of the tree is searched, and an unknown id gives null. The tree must
  // have loaded before.
  std::shared_ptr<LineItem> treeItem(const std::string& id) {
    for (const auto& item : container_.read(assessmentLineItemsProvider("a1")).value()->allItems) {
      if (item->id == id) return item;
    }
    return nullptr;
  }
};

TEST_F(LineItemHandlerTest, AddingPostsOnTheSelectedImageReloadsItAndToasts) {
  backend_.on("POST", kLineItemHandlerCreatePath,
              [](const FakeRequest&) { return FakeResponse{.body = R"({"id":"l9"})"}; });
  // The fixture may have loaded the damage items already, so the test looks for growth over this
  // count and not for a fixed number.
  const std::size_t reloads = requestsTo("GET", kDamageItemsPath);
  complete(handler().addLineItem(newItem("LABOUR")));
  const Json* body = lastBody("POST", kLineItemHandlerCreatePath);
  ASSERT_TRUE(body);
  // The item itself names no image; the handler adds the one selected in the detail state, which
  // is i1 here.
  EXPECT_EQ((*body)["assessmentImage"], Json({{"id", "i1"}}));
  EXPECT_FALSE(body->contains("parentLineItem"));
  EXPECT_EQ((*body)["unit"], "hours");
  EXPECT_TRUE(body->contains("modifiedBy"));
  EXPECT_GT(requestsTo("GET", kDamageItemsPath), reloads);
  // The toast quotes the description, not the name "Ceiling".
  EXPECT_EQ(toast(), "Scope of work \"Repaint ceiling\" created successfully");
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(LineItemHandlerTest, AChildNamesItsParentAfterTheImageBehindTheChildProgressText) {
  // The reply's lambda captures the hold by value, yet held() and release() on this copy act on
  // the same request: copies share their state.
  FakeHold hold;
  backend_.on("POST", kLineItemHandlerCreatePath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"l9"})", .hold = hold}; });
  platform::Future<void> adding = handler().addChildLineItem(newItem("MATERIAL"), treeItem("l1"));
  // Once the backend holds the request, creation is under way and cannot finish, so the dialog can
  // be read without a race.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_EQ(text("progress_dialog_title"), "Creating Scope of Work");
  EXPECT_EQ(text("progress_dialog_message"), "Creating child line item...");
  EXPECT_TRUE(saveScreenshot(*window_, "progress_dialog"));
  hold.release();
  complete(std::move(adding));
  const Json* body = lastBody("POST", kLineItemHandlerCreatePath);
  ASSERT_TRUE(body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : body->items()) keys.push_back(key);
  // Guards the next lines: with fewer than two keys, size() - 2 would wrap around to a huge index.
  ASSERT_GE(keys.size(), 2U);
  EXPECT_EQ(keys[keys.size() - 2], "assessmentImage");
  EXPECT_EQ(keys.back(), "parentLineItem");
  EXPECT_EQ((*body)["parentLineItem"], Json({{"id", "l1"}}));
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(LineItemHandlerTest, AddingWithoutASelectedImageSendsNothingAndNamesTheCause) {
  // Copies the current state, clears only the selected image and puts the copy back, so the rest
  // of the state stays as the fixture made it.
  container_.notifier(assessmentDetailControllerProvider("a1")).setState([&] {
    // The new variable hides the method of the same name even within its own initialiser, hence
    // the explicit this.
    AssessmentDetailState state = this->state();
    state.selectedImage = nullptr;
    return state;
  }());
  // The future ends normally although nothing was created: a failed creation is reported by the
  // toast alone, whereas a failed update also throws.
  complete(handler().addLineItem(newItem("LABOUR")));
  EXPECT_EQ(requestsTo("POST", kLineItemHandlerCreatePath), 0U);
  EXPECT_EQ(toast(), "Error creating line item: No image selected");
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(LineItemHandlerTest, AnUpdateShowsAtOnceSendsOneBatchEditAndToasts) {
  FakeHold hold;
  backend_.on("PUT", kBatchPath, [hold](const FakeRequest&) {
    return FakeResponse{.body = R"({"items":[{"uid":"l1","id":"l1","quantity":5}]})", .hold = hold};
  });
  // Taken before the edit, to show afterwards that the update did not bump the version as well as
  // publishing the tree.
  const int version = container_.read(lineItemsVersionProvider);
  int publications = 0;
  const platform::ProviderSubscription treeWatch =
      container_.listen(assessmentLineItemsProvider("a1"),
                        [&publications](const platform::AsyncValue<LineItemsGroupedData>*,
                                        const platform::AsyncValue<LineItemsGroupedData>&) { ++publications; });
  platform::Future<void> updating = handler().updateLineItem(treeItem("l1"), Json{{"quantity", 5}});
  // No event loop has run since the call, so the new quantity must already be applied when
  // updateLineItem returns, before any reply.
  EXPECT_EQ(treeItem("l1")->quantity, 5);
  EXPECT_EQ(publications, 1) << "every view of the tree hears of the edit from it";
  hold.release();
  complete(std::move(updating));
  // The reply carries quantity 5, the value already shown, so the count stays at one. A reply that
  // merely confirms an edit must not make the views rebuild again.
  EXPECT_EQ(publications, 1) << "the reply confirmed what was shown";
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version) << "no second notice beside the tree's";
  const Json* body = lastBody("PUT", kBatchPath);
  ASSERT_TRUE(body);
  // The patch goes out with only the changed key, and the item is identified by uid, not id.
  EXPECT_EQ(body->dump(), R"({"items":[{"uid":"l1","quantity":5}]})");
  EXPECT_EQ(toast(), "Line item updated successfully");
}

// A reply can succeed as a request and still fail the edit: when the edited item is absent from
// the returned items, nothing confirms the new value.
TEST_F(LineItemHandlerTest, AReplyWithoutTheItemRollsBackReportsAndFailsForTheCaller) {
  backend_.on("PUT", kBatchPath, [](const FakeRequest&) { return FakeResponse{.body = R"({"items":[]})"}; });
  platform::Future<void> updating = handler().updateLineItem(treeItem("l1"), Json{{"quantity", 5}});
  EXPECT_THROW(complete(std::move(updating)), std::exception);
  // The quantity goes 2, then 5 while the request runs, then back to 2, the value held before the
  // edit.
  EXPECT_EQ(treeItem("l1")->quantity, 2);
  EXPECT_EQ(toast(), "Error updating line item: Line item l1 was not returned by the batch edit API");
}

TEST_F(LineItemHandlerTest, AnEditMadeWhileAnEarlierOneSavesGoesAfterItAndAFailureKeepsBothForTheNextEdit) {
  FakeHold first;
  // Replies are used up in order: the first save is held and then refused with 400, the second
  // succeeds.
  backend_.script("PUT", kBatchPath,
                  {FakeResponse{.status = 400, .body = R"({"error":"no"})", .hold = first},
                   FakeResponse{.body = R"({"items":[{"uid":"l1","id":"l1","quantity":7,"unit":"m"}]})"}});
  platform::Future<void> failing = handler().updateLineItem(treeItem("l1"), Json{{"quantity", 5}});
  ASSERT_TRUE(runLoopUntil([&] { return first.held() == 1; }));
  platform::Future<void> later = handler().updateLineItem(treeItem("l1"), Json{{"quantity", 7}});
  // Gives the later edit every chance to send its request, so that the count of one below means it
  // is really waiting.
  runPendingEvents();
  EXPECT_EQ(requestsTo("PUT", kBatchPath), 1U) << "one save of an item at a time";
  first.release();
  EXPECT_THROW(complete(std::move(failing)), std::exception);
  EXPECT_THROW(complete(std::move(later)), std::exception) << "held with the failure, not sent behind it";
  EXPECT_EQ(requestsTo("PUT", kBatchPath), 1U);
  // This edit changes only the unit, yet it takes along what the failed saves left behind.
  // Quantity 5 was overlaid by 7, and the unit joins it, so a single request carries quantity 7
  // and unit m.
  complete(handler().updateLineItem(treeItem("l1"), Json{{"unit", "m"}}));
  EXPECT_EQ(requestsTo("PUT", kBatchPath), 2U);
  EXPECT_EQ(backend_.requests().back().body, R"({"items":[{"uid":"l1","quantity":7,"unit":"m"}]})");
  EXPECT_EQ(treeItem("l1")->quantity, 7);
}

struct DeleteAnswer {
  const char* label;
  const char* press;  // none: the barrier
  bool deletes;
};

TEST_F(LineItemHandlerTest, OnlyTheConfirmingAnswerDeletes) {
  backend_.respond("DELETE", kDeletePath, 204, "");
  // Cancelling comes first, while l1 is still there to be asked about; the confirmed deletion ends
  // the loop.
  const std::vector<DeleteAnswer> answers = {{"cancel", "delete_scope_of_work_cancel", false},
                                             {"delete", "delete_scope_of_work_confirm", true}};
  for (const DeleteAnswer& answer : answers) {
    // Clears the record so that each round counts only its own requests.
    backend_.clearRequests();
    platform::Future<void> deleting = handler().deleteLineItem(treeItem("l1"));
    ASSERT_TRUE(press(answer.press)) << answer.label;
    complete(std::move(deleting));
    EXPECT_EQ(requestsTo("DELETE", kDeletePath), answer.deletes ? 1U : 0U) << answer.label;
  }
  // Checked after the loop, so it belongs to the last round, the confirmed one.
  EXPECT_EQ(toast(), "Line item deleted successfully");
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(LineItemHandlerTest, AFailedDeleteClosesTheProgressSaysSoAndEndsForTheCaller) {
  backend_.respond("DELETE", kDeletePath, 400, R"({"error":"no"})");
  const std::size_t reloads = requestsTo("GET", kDamageItemsPath);
  platform::Future<void> deleting = handler().deleteLineItem(treeItem("l1"));
  ASSERT_TRUE(press("delete_scope_of_work_confirm"));
  // Unlike a failed update, a failed deletion does not throw here; the caller learns of it from
  // the toast only.
  complete(std::move(deleting));
  EXPECT_EQ(requestsTo("DELETE", kDeletePath), 1U);
  EXPECT_EQ(requestsTo("GET", kDamageItemsPath), reloads) << "nothing deleted, nothing to reload";
  // A search from position 0 that finds the text at 0 means the toast starts with it. What follows
  // is left open, and the toast is printed if the check fails.
  EXPECT_EQ(toast().rfind("Error deleting line item: ", 0), 0U) << toast();
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(LineItemHandlerTest, TheDeleteQuestionNamesTheDescriptionOrThisItem) {
  platform::Future<void> deleting = handler().deleteLineItem(treeItem("l1"));
  ASSERT_TRUE(runLoopUntil([&] { return find("delete_scope_of_work_card") != nullptr; }));
  EXPECT_EQ(text("delete_scope_of_work_title"), "Delete Scope of Work");
  EXPECT_EQ(text("delete_scope_of_work_message"), "Are you sure you want to delete \"Patch ceiling\"?");
  // "Delete" is filled in the error colour.
  auto* confirmButton = findWidgetAs<Gtk::Button>(*window_, "delete_scope_of_work_confirm");
  ASSERT_TRUE(confirmButton);
  auto* face = dynamic_cast<Gtk::Label*>(confirmButton->get_child());
  ASSERT_TRUE(face);
  // get_label() returns the markup, where the text colour is written out, while get_text() below
  // returns the words without it.
  EXPECT_NE(face->get_label().find(ThemeStyleProvider::currentTheme().colorScheme.onError.css()), std::string::npos);
  EXPECT_EQ(face->get_text(), "Delete");
  ASSERT_TRUE(waitForPaintedFrame(*window_));
  EXPECT_TRUE(saveScreenshot(*window_, "delete_scope_of_work"));
  // Answers the question so that the future can end; cancelling keeps the test from sending a
  // deletion.
  ASSERT_TRUE(press("delete_scope_of_work_cancel"));
  complete(std::move(deleting));

  // An item with nothing but an id has no description to quote, so the question falls back to
  // "this item".
  auto unnamed = std::make_shared<LineItem>("l1");
  platform::Future<void> again = handler().deleteLineItem(unnamed);
  ASSERT_TRUE(runLoopUntil([&] { return find("delete_scope_of_work_card") != nullptr; }));
  EXPECT_EQ(text("delete_scope_of_work_message"), "Are you sure you want to delete \"this item\"?");
  ASSERT_TRUE(press("delete_scope_of_work_cancel"));
  complete(std::move(again));
}

TEST_F(LineItemHandlerTest, AScreenGoneMidCreationClosesTheProgressAndShowsNothingMore) {
  FakeHold hold;
  backend_.on("POST", kLineItemHandlerCreatePath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"l9"})", .hold = hold}; });
  platform::Future<void> adding = handler().addLineItem(newItem("LABOUR"));
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  ASSERT_TRUE(find("progress_dialog_card"));
  screenGoes();
  // Both counts are taken after the screen has gone and before the reply is let through, so
  // whatever they gain would come from the handler carrying on.
  const std::size_t asked = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  hold.release();
  complete(std::move(adding));
  settle();
  EXPECT_FALSE(find("progress_dialog_card"));
  EXPECT_EQ(toast(), "");
  // A creation normally reloads the damage items; with the screen gone even that request is left
  // out.
  EXPECT_EQ(backend_.requests().size(), asked);
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::test
