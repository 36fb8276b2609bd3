/*
 * Tests the provider that holds one assessment's line-item tree, from the fetch through local
 * edits to the backend's answer. An edit changes the shared records in place, recomputes the
 * totals, publishes, and returns a mutation: a numbered journal of old and new values by item and
 * field. The mutation then goes to completeOptimisticUpdate, which releases the fields it owns, or
 * to restoreItemSnapshot, which also writes back old values where the edit's own value still
 * stands. Values from the backend enter through applyUpdatedItems and win over pending edits.
 */
#include "app/services/providers/assessment_line_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/api/line_item_edit_service.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::assessment_line_items_test {
namespace {

using Tree = platform::AsyncValue<LineItemsGroupedData>;
using F = TrackedField;

constexpr const char* kTreePath = "/go-api/assessments/a1/line-items-tree";

// A group with two priced leaves, each item as the client would compute it, with tree totals that the client would
// compute differently.
constexpr const char* kTree = R"({"allItems":[
    {"id":"g","name":"Roof","cost":40,"costBeforeMargin":40,"margin":0,"pricingMode":"aggregate","childLineItems":[
      {"id":"l","name":"Sheets","costType":"LABOUR","unitPrice":10,"quantity":2,"cost":20,"costBeforeMargin":20},
      {"id":"m","name":"Screws","unitPrice":5,"quantity":4,"cost":20,"costBeforeMargin":20}]}],
    "totalCost":999,"totalCostBeforeMargin":998})";

// Renders a value as JSON, so that fields of different types compare as text: a quantity of 2
// reads 2.0, and a string keeps its quotes.
std::string text(const LineItemFieldValue& value) { return fieldValueJson(value).dump(); }

// The batch-edit route answers 400 throughout, so an edit sent to the backend in these tests is
// refused; confirmations are made by calling the notifier directly.
class AssessmentLineItemsTest : public test::ProvidersTest {
 protected:
  AssessmentLineItemsTest() {
    backend_.respond("GET", kTreePath, 200, kTree);
    backend_.respond("PUT", "/go-api/line-items/batch-edit", 400, R"({"message":"refused"})");
  }

  // Watches the tree and waits for its data.
  const LineItemsGroupedData& load() {
    // The listener counts publications, and this counter is never reset, so tests compare it with
    // a value taken just before the step they check. The items are copied as shared pointers, not
    // as records, so lastItems_ also shows later edits made in place.
    watching_ = container_.listen(tree_, [this](const Tree*, const Tree& next) {
      ++publications_;
      if (next.value()) lastItems_ = next.value()->allItems;
    });
    (void)test::runUntilComplete(container_.future(tree_));
    return *container_.read(tree_).value();
  }

  AssessmentLineItems& notifier() { return container_.notifier(tree_); }
  // Dereferences the lookup's result unchecked, so the tree must be loaded and the id must be in
  // it.
  LineItem& item(const std::string& id) { return *findLineItem(container_.read(tree_).value()->allItems, id); }
  std::string field(const std::string& id, TrackedField field) { return text(readTrackedField(item(id), field)); }

  // The editor's calling order up to the backend's answer: the local edit, then the batch edit.
  std::optional<LineItemOptimisticMutation> edit(const std::string& id, const Json& fields) {
    return notifier().applyOptimisticUpdate(id, fields);
  }
  // The backend refuses the batch edit; the editor rolls back.
  void refuse(const std::string& id, Json fields, const LineItemOptimisticMutation& mutation) {
    // The refusal is obtained through the edit service and its HTTP client before the rollback, in
    // the order the editor would see it. The fields are a by-value copy, so adding the uid does
    // not reach the caller's object.
    auto client = test::runUntilComplete(container_.future(httpClientControllerProvider));
    fields["uid"] = id;
    EXPECT_THROW((void)test::runUntilComplete(LineItemEditService(client).batchEditLineItems({fields})),
                 ValidationError);
    notifier().restoreItemSnapshot(mutation);
  }

  const platform::AsyncNotifierProvider<AssessmentLineItems> tree_ = assessmentLineItemsProvider("a1");
  platform::ProviderSubscription watching_;
  // Raised by every notification of the listener set up in load, including those for loading
  // states.
  int publications_ = 0;
  std::vector<std::shared_ptr<LineItem>> lastItems_;
};

// The leaves add up to 20 + 20 = 40, so totals of 999 and 998 can only be the backend's. The item
// count changes its meaning with the first edit: 1 for the root g after the fetch, then 3 for g, l
// and m.
TEST_F(AssessmentLineItemsTest, AMemberFetchesItsTreeOnceAndPublishesTheBackendsTotals) {
  EXPECT_EQ(tree_.name(), "assessmentLineItemsProvider(a1)");
  EXPECT_TRUE(tree_ == assessmentLineItemsProvider("a1"));
  EXPECT_FALSE(tree_ == assessmentLineItemsProvider("a2"));

  const LineItemsGroupedData& data = load();
  EXPECT_EQ(data.totalCost, 999.0);
  EXPECT_EQ(data.totalCostBeforeMargin, 998.0);
  EXPECT_EQ(data.totalCount, 1) << "without a count, the number of root items";
  EXPECT_EQ(data.allItems.size(), 1U);
  const test::FakeRequest& request = onlyRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, kTreePath);
  EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"a1"}}), nullptr);

  (void)edit("m", Json{{"name", "Bolts"}});
  EXPECT_EQ(container_.read(tree_).value()->totalCount, 3) << "after a local edit, every item at every depth";
}

// Both replies have a success status and valid JSON, so it is the shape of the body alone that
// makes them fail.
TEST_F(AssessmentLineItemsTest, AFetchAnsweredWithoutATreeObjectEndsInTheErrorStateAndIsLogged) {
  const struct {
    const char* id;
    unsigned status;
    const char* body;
    const char* message;
  } cases[] = {
      {"list", 200, "[]", "reply"},
      {"text", 201, "\"tree\"", "reply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    backend_.respond("GET", std::string("/go-api/assessments/") + c.id + "/line-items-tree", c.status, c.body);
    // Without retries the first failure is the final one, and the future ends with it.
    const auto bad = assessmentLineItemsProvider(c.id).noRetry();
    // The subscription keeps the member alive, so that its error state can still be read after the
    // future has failed.
    auto listening = watch(bad);
    const std::string message = test::failureOf<std::runtime_error>(container_.future(bad)).what();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_TRUE(container_.read(bad).hasError());
    EXPECT_NE(lastRecordWith(kLineItemsFetchFailedLog + message), nullptr);
  }
}

TEST_F(AssessmentLineItemsTest, EverySuccessStatusGivesTheTreeAndOneWithoutContentAnEmptyTree) {
  for (const unsigned status : {200U, 201U, 202U, 204U}) {
    SCOPED_TRACE(status);
    // An id of its own for each status gives each one a separate member, so no result is left over
    // from the previous round.
    const std::string id = "s" + std::to_string(status);
    const std::string body = status == 204 ? "" : R"({"allItems":[{"id":"x"}],"totalCost":5})";
    backend_.respond("GET", "/go-api/assessments/" + id + "/line-items-tree", status, body);
    const auto tree = assessmentLineItemsProvider(id).noRetry();
    auto listening = watch(tree);
    const LineItemsGroupedData data = test::runUntilComplete(container_.future(tree));
    EXPECT_EQ(data.allItems.size(), status == 204 ? 0U : 1U);
    EXPECT_EQ(data.totalCost, status == 204 ? 0.0 : 5.0);
  }
}

// Raising l from 2 to 4 at a unit price of 10 makes its cost 40, and with m's 20 the group and the
// tree come to 60.
TEST_F(AssessmentLineItemsTest, AnEditShowsAtOnceAndJournalsEveryFieldItChangedOrNamed) {
  (void)load();
  const int before = publications_;
  // The three fields cover three cases: quantity changes, name is given with the value it already
  // has, and status is not journaled. A named field is recorded even when unchanged, which is why
  // the leaf has four entries.
  const auto mutation = edit("l", Json{{"quantity", 4}, {"name", "Sheets"}, {"status", "DONE"}});
  ASSERT_TRUE(mutation);
  // Published in the same turn, before the backend was asked.
  EXPECT_EQ(publications_, before + 1);
  EXPECT_EQ(lastItems_[0]->childLineItems[0]->quantity, 4.0);
  EXPECT_EQ(container_.read(tree_).value()->totalCost, 60.0);
  EXPECT_EQ(mutation->sequence, 1);
  EXPECT_EQ(notifier().mutationSequence(), 1);

  const auto& leaf = mutation->changes.at("l");
  EXPECT_EQ(leaf.size(), 4U) << "quantity, cost, cost before margin, and the named name";
  EXPECT_EQ(text(leaf.at(F::quantity).oldValue), "2.0");
  EXPECT_EQ(text(leaf.at(F::quantity).newValue), "4.0");
  EXPECT_EQ(text(leaf.at(F::cost).newValue), "40.0");
  EXPECT_EQ(text(leaf.at(F::name).oldValue), R"("Sheets")");
  EXPECT_EQ(text(leaf.at(F::name).newValue), R"("Sheets")");
  // The group's totals moved with it; the untouched leaf is not in the journal.
  EXPECT_EQ(text(mutation->changes.at("g").at(F::cost).oldValue), "40.0");
  EXPECT_EQ(text(mutation->changes.at("g").at(F::cost).newValue), "60.0");
  EXPECT_FALSE(mutation->changes.contains("m"));

  // Each journaled field is owned by the sequence number of the edit that wrote it last, here 1,
  // derived costs included.
  for (const auto& [id, fields] : mutation->changes) {
    for (const auto& [field, change] : fields) EXPECT_EQ(notifier().pendingFieldOwners().at(id).at(field), 1);
  }
  notifier().completeOptimisticUpdate(*mutation);
  EXPECT_TRUE(notifier().pendingFieldOwners().empty());
  EXPECT_EQ(item("l").quantity, 4.0) << "a confirmation keeps the edit";
}

// h arrives with a cost before margin of 999, while its leaf gives 5 x 2 = 10. The first edit
// recomputes the whole tree, so its journal must hold that correction although h was not edited; a
// rollback could not restore it otherwise. By the second edit h already reads 10 and drops out,
// while g goes from 30 to 40.
TEST_F(AssessmentLineItemsTest, TheFirstEditAfterAFetchJournalsWhatTheRecomputeChangedAnywhereInTheTree) {
  backend_.respond("GET", kTreePath, 200, R"({"allItems":[
      {"id":"g","childLineItems":[{"id":"l","unitPrice":10,"quantity":2}]},
      {"id":"h","costBeforeMargin":999,"childLineItems":[{"id":"k","unitPrice":5,"quantity":2}]}]})");
  (void)load();
  const auto first = edit("l", Json{{"quantity", 3}});
  ASSERT_TRUE(first);
  EXPECT_EQ(text(first->changes.at("h").at(F::costBeforeMargin).oldValue), "999.0");
  EXPECT_EQ(text(first->changes.at("h").at(F::costBeforeMargin).newValue), "10.0");
  const auto second = edit("l", Json{{"quantity", 4}});
  EXPECT_FALSE(second->changes.contains("h")) << "nothing outside the edited branch changes any more";
  EXPECT_EQ(text(second->changes.at("g").at(F::cost).oldValue), "30.0");
  EXPECT_EQ(text(second->changes.at("g").at(F::cost).newValue), "40.0");
  // A new fetch brings new records, which are compared whole again.
  backend_.respond("GET", kTreePath, 200, R"({"allItems":[
      {"id":"g","childLineItems":[{"id":"l","unitPrice":10,"quantity":2}]},
      {"id":"h","costBeforeMargin":7,"childLineItems":[{"id":"k","unitPrice":5,"quantity":2}]}]})");
  (void)test::runUntilComplete(container_.refresh(tree_));
  // h now arrives with 7 against a computed 10, so it is journaled again, as after the first
  // fetch.
  EXPECT_TRUE(edit("l", Json{{"quantity", 3}})->changes.contains("h"));
}

// Takes every tracked field of all three items as text before the edits and compares the whole set
// after each rollback. The derived fields of the parent and the sibling are therefore covered, not
// just the edited ones.
TEST_F(AssessmentLineItemsTest, AnEditTheServerRefusesIsRestoredExactly) {
  (void)load();
  const std::vector<std::string> ids = {"g", "l", "m"};
  std::vector<std::string> original;
  for (const std::string& id : ids) {
    for (TrackedField f : kTrackedFields) original.push_back(field(id, f));
  }
  // The cases run one after another on the same tree, so each starts from what the previous
  // rollback left behind. They cover a change that moves totals, one that changes a type, two
  // fields at once, and edits of the group itself.
  const struct {
    const char* id;
    const char* edit;
  } cases[] = {{"l", R"({"quantity":4})"},
               {"l", R"({"costType":"MATERIALS"})"},
               {"l", R"({"unitPrice":0,"discount":0.5})"},
               {"g", R"({"margin":0.25})"},
               {"g", R"({"cost":100})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    const auto mutation = edit(c.id, Json::parse(c.edit));
    ASSERT_TRUE(mutation);
    refuse(c.id, Json::parse(c.edit), *mutation);
    std::vector<std::string> now;
    for (const std::string& id : ids) {
      for (TrackedField f : kTrackedFields) now.push_back(field(id, f));
    }
    EXPECT_EQ(now, original);
    // Accepts an item that is gone from the owners as well as one left with no fields.
    for (const auto& [id, owners] : notifier().pendingFieldOwners()) EXPECT_TRUE(owners.empty()) << id;
  }
  EXPECT_EQ(field("l", F::costType), R"("LABOUR")");
}

// The first edit journals 2 to 5 under sequence 1, the second 5 to 6 under sequence 2, which takes
// over the ownership of quantity.
TEST_F(AssessmentLineItemsTest, AFailedEditNeverUndoesALaterEditOfTheSameField) {
  (void)load();
  // Quantity to 5, then to 6, both in flight; the first fails.
  const auto first = edit("l", Json{{"quantity", 5}});
  const auto second = edit("l", Json{{"quantity", 6}});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->sequence, 2);
  // Writing back the first edit's old value would put 2 over the newer 6. The field no longer
  // holds the 5 that this edit wrote and belongs to sequence 2, so it is left alone.
  notifier().restoreItemSnapshot(*first);
  EXPECT_EQ(item("l").quantity, 6.0);
  EXPECT_EQ(notifier().pendingFieldOwners().at("l").at(F::quantity), 2);

  // The first was confirmed and the backend's answer wrote 5; then the second fails.
  notifier().completeOptimisticUpdate(*first);
  notifier().applyUpdatedItems({Json{{"uid", "l"}, {"quantity", 5}}});
  // The second edit wrote 6, but the field now holds the backend's 5, so nothing is written back;
  // the edit's ownership is released all the same.
  notifier().restoreItemSnapshot(*second);
  EXPECT_EQ(item("l").quantity, 5.0) << "the current value is no longer the edit's";
  EXPECT_FALSE(notifier().pendingFieldOwners().contains("l")) << "nothing of the item is pending any more";

  // A value the backend sent meanwhile is never overwritten by a rollback.
  const auto third = edit("l", Json{{"quantity", 4}});
  notifier().applyUpdatedItems({Json{{"id", "l"}, {"quantity", 8}}});
  // This edit took quantity from 5 to 4, and a blind rollback would bring back 5. The field holds
  // 8 by now, so the 8 stays.
  notifier().restoreItemSnapshot(*third);
  EXPECT_EQ(item("l").quantity, 8.0);
}

TEST_F(AssessmentLineItemsTest, AnEditWithoutDataOrForAnUnknownItemChangesNothing) {
  // Starts the fetch without waiting for it, so the first edit meets a tree that has no value yet.
  auto listening = watch(tree_);
  EXPECT_FALSE(edit("l", Json{{"quantity", 4}})) << "still loading";
  (void)load();
  const int before = publications_;
  EXPECT_FALSE(edit("nope", Json{{"quantity", 4}}));
  // An edit that finds no item uses up no sequence number and publishes nothing.
  EXPECT_EQ(notifier().mutationSequence(), 0);
  EXPECT_EQ(publications_, before);
  EXPECT_EQ(item("l").quantity, 2.0);
}

// An entry is placed by its id, and by its uid when the id is null or absent.
TEST_F(AssessmentLineItemsTest, ServerValuesOverwriteByIdElseUidAndSkipWhatTheyCannotPlace) {
  (void)load();
  const auto pending = edit("l", Json{{"quantity", 9}});
  // The first entry names two items, and its id wins, so the 3 goes to l and not to m. The second
  // has a null id and falls back to the uid. The empty uid, the unknown id and the array have no
  // place in the tree and are passed over without stopping the others.
  notifier().applyUpdatedItems(
      {Json{{"id", "l"}, {"uid", "m"}, {"quantity", 3}, {"cost", 30}, {"description", nullptr}},
       Json{{"id", nullptr}, {"uid", "m"}, {"name", "Nails"}}, Json{{"uid", ""}, {"name", "lost"}},
       Json{{"id", "gone"}, {"name", "lost"}}, Json::array()});
  EXPECT_EQ(item("l").quantity, 3.0) << "the backend wins over the pending edit";
  EXPECT_EQ(item("m").name, "Nails");
  // The group's cost is l's 3 x 10 = 30 plus m's 20.
  EXPECT_EQ(item("g").storedCost, 50.0) << "recomputed";

  // The valid entry for m stands before the one whose quantity is a string. All entries must
  // therefore be read before the first is written, or m would already be renamed when the
  // exception is thrown.
  EXPECT_THROW(
      notifier().applyUpdatedItems({Json{{"id", "m"}, {"name", "Rivets"}}, Json{{"id", "l"}, {"quantity", "7"}}}),
      JsonTypeError);
  EXPECT_EQ(item("m").name, "Nails") << "nothing of a refused answer is written";
}

// Old and new state share the same record pointers, so comparing them would show no difference.
// The notification must not depend on such a comparison, or an edit would stay invisible to the
// listeners.
TEST_F(AssessmentLineItemsTest, PublishingTheSameMutatedRecordsNotifiesEveryListener) {
  (void)load();
  // Copies the data but not the records behind its pointers; whoever keeps such a value sees later
  // edits in it.
  const LineItemsGroupedData kept = *container_.read(tree_).value();
  int second = 0;
  auto also = container_.listen(tree_, [&second](const Tree*, const Tree&) { ++second; });
  const int before = publications_;
  (void)edit("l", Json{{"quantity", 7}});
  EXPECT_EQ(publications_, before + 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(container_.read(tree_).value()->allItems[0], kept.allItems[0]) << "the same records";
  EXPECT_EQ(kept.allItems[0]->childLineItems[0]->quantity, 7.0) << "a kept value sees the change";
}

// Nothing subscribes here, yet the member must last through two lookups and the wait for its data.
// Disposal comes later, from the run loop, and not at the end of each access.
TEST_F(AssessmentLineItemsTest, ReadingAnUnwatchedMemberNeitherDropsItAtOnceNorFetchesTwice) {
  AssessmentLineItems& first = container_.notifier(tree_);
  AssessmentLineItems& again = container_.notifier(tree_);
  EXPECT_EQ(&first, &again);
  const LineItemsGroupedData data = test::runUntilComplete(container_.future(tree_));
  EXPECT_EQ(data.allItems.size(), 1U);
  EXPECT_EQ(backend_.requestCount("GET", kTreePath), 1U);
  EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(tree_); })) << "disposed once unused";
}

TEST_F(AssessmentLineItemsTest, AnEditDuringARefetchDoesNotLoseTheRefetch) {
  (void)load();
  backend_.respond("GET", kTreePath, 200,
                   R"({"allItems":[{"id":"g","childLineItems":[{"id":"l","unitPrice":10,"quantity":8}]}]})");
  container_.invalidate(tree_);
  // The refetch is under way while the previous value remains readable, which is what makes the
  // edit below possible.
  EXPECT_TRUE(container_.read(tree_).isLoading());
  ASSERT_TRUE(edit("l", Json{{"quantity", 3}})) << "the last value is still there to edit";
  // The old group has two children and the new one has one, so a size of 1 shows that the
  // refetched tree has replaced the edited one. Waiting for the end of loading alone would not
  // tell them apart.
  EXPECT_TRUE(test::runLoopUntil([this] {
    const Tree& state = container_.read(tree_);
    return !state.isLoading() && state.value()->allItems[0]->childLineItems.size() == 1;
  }));
  // The refetched 8 stands; the local 3 was written to the old records and is not carried over.
  EXPECT_EQ(item("l").quantity, 8.0);
}

}  // namespace
}  // namespace tessarel::assessment_line_items_test
