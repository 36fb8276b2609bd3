/*
 * Runs line item moves and bulk deletes against a fake backend and compares the PUT bodies it
 * received, in order, with the expected edits. A move sends batch edits through client_ and
 * updates the item objects it was given, so requests and local parents can both be checked. The
 * order of edits depends on the entry point: a single drop sends the key before the parent, while
 * a group drop and moveItemsToParent send the parent first. The last test holds DELETE replies
 * open to count how many run at once.
 */
#include "app/services/providers/line_item_list_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_list_moves_test {
namespace {

using test::itemsFrom;
using Texts = std::vector<std::string>;

constexpr const char* kBatchEdit = "/go-api/line-items/batch-edit";

// The backend's line items for one move: P with children keyed as the case needs, roots R1 and R2.
class LineItemListMovesTest : public test::ApiClientTest {
 protected:
  // Accepts batch edits by default; a test that needs a refusal registers its own reply over this
  // one.
  LineItemListMovesTest() {
    backend_.on("PUT", kBatchEdit, [](const test::FakeRequest&) { return test::reply(200, R"({"items": []})"); });
  }

  // Each batch edit's "items", in the order sent.
  Texts sentEdits() const {
    Texts bodies;
    for (const auto& request : backend_.requests()) {
      if (request.method == "PUT" && request.path == kBatchEdit)
        bodies.push_back(Json::parse(request.body)["items"].dump());
    }
    return bodies;
  }

  void run(platform::Future<void> moving) { EXPECT_EQ(outcomeOf(test::done(std::move(moving))), "done"); }
};

struct SingleDropCase {
  const char* label;
  const char* siblings;  // the new order, with "C" the moved item
  std::optional<std::string> parentId;
  Texts edits;
};

TEST_F(LineItemListMovesTest, OneMovedItemSendsItsKeyThenItsParentOnlyWhenTheParentChanged) {
  // Where there is room, C alone gets a key: 1500 between 1000 and 2000, or 0 before a first key
  // of 1000. Between 1000 and 1001 no whole number is left, and a sibling without a key gives
  // nothing to measure from, so the whole list is rekeyed 1000, 2000, 3000 in one request.
  const SingleDropCase cases[] = {
      {"a key between its neighbours, same parent",
       R"([{"id":"a","orderKey":1000,"parentLineItem":{"id":"P"}},{"id":"C","parentLineItem":{"id":"P"}},
           {"id":"b","orderKey":2000,"parentLineItem":{"id":"P"}}])",
       "P", Texts{R"([{"uid":"C","orderKey":1500}])"}},
      {"a new parent",
       R"([{"id":"a","orderKey":1000},{"id":"C","parentLineItem":{"id":"Q"}},{"id":"b","orderKey":2000}])", "P",
       Texts{R"([{"uid":"C","orderKey":1500}])", R"([{"uid":"C","parentLineItem":{"id":"P"}}])"}},
      {"to the top level", R"([{"id":"C","parentLineItem":{"id":"Q"}},{"id":"a","orderKey":1000}])", std::nullopt,
       Texts{R"([{"uid":"C","orderKey":0}])", R"([{"uid":"C","parentLineItem":null}])"}},
      {"no room renumbers all in one batch",
       R"([{"id":"a","orderKey":1000},{"id":"C","orderKey":5},{"id":"b","orderKey":1001}])", std::nullopt,
       Texts{R"([{"uid":"a","orderKey":1000},{"uid":"C","orderKey":2000},{"uid":"b","orderKey":3000}])"}},
      {"a sibling without a key renumbers all", R"([{"id":"C"},{"id":"a","orderKey":1000},{"id":"b"}])", std::nullopt,
       Texts{R"([{"uid":"C","orderKey":1000},{"uid":"a","orderKey":2000},{"uid":"b","orderKey":3000}])"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The backend outlives one pass of the loop, so without this the edits of earlier rows would
    // be counted again.
    backend_.clearRequests();
    auto order = itemsFrom(row.siblings);
    // The result is dereferenced unchecked, so each row must contain an item with the id C.
    auto moved = *std::find_if(order.begin(), order.end(), [](const auto& item) { return item->id == "C"; });
    run(applySiblingDrop(client_, LineItemSiblingDrop{row.parentId, {moved}, order}));
    EXPECT_EQ(sentEdits(), row.edits);
    EXPECT_EQ(moved->parentLineItem ? moved->parentLineItem->id : std::nullopt, row.parentId);
  }
}

TEST_F(LineItemListMovesTest, AGroupDropSetsEachParentInTurnThenRenumbersTheSiblings) {
  auto order = itemsFrom(R"([{"id":"X1","orderKey":1000,"parentLineItem":{"id":"X"}},{"id":"A"},
      {"id":"C","parentLineItem":{"id":"X"}},{"id":"X2","orderKey":2000,"parentLineItem":{"id":"X"}}])");
  // C already lies under X, so only A needs a parent edit. The renumbering covers the whole order,
  // X1 included although its key stays 1000.
  run(applySiblingDrop(client_, LineItemSiblingDrop{"X", {order[1], order[2]}, order}));
  EXPECT_EQ(sentEdits(), (Texts{R"([{"uid":"A","parentLineItem":{"id":"X"}}])",
                                R"([{"uid":"X1","orderKey":1000},{"uid":"A","orderKey":2000},)"
                                R"({"uid":"C","orderKey":3000},{"uid":"X2","orderKey":4000}])"}));
}

TEST_F(LineItemListMovesTest, ItemsMovedUnderATargetFollowItsChildrenInSteps) {
  auto tree = itemsFrom(R"([{"id":"T","childLineItems":[{"id":"k1","orderKey":1000},{"id":"k3","orderKey":3000}]},
      {"id":"m1","orderKey":1},{"id":"m2","orderKey":2}])");
  // The last child key is 3000, so m1 gets 4000 and m2, placed after m1, gets 5000. Their old keys
  // 1 and 2 play no part.
  run(moveItemsToParent(client_, {tree[1], tree[2]}, tree[0]));
  EXPECT_EQ(sentEdits(), (Texts{R"([{"uid":"m1","parentLineItem":{"id":"T"}}])", R"([{"uid":"m1","orderKey":4000}])",
                                R"([{"uid":"m2","parentLineItem":{"id":"T"}}])", R"([{"uid":"m2","orderKey":5000}])"}));
  EXPECT_EQ(tree[2]->parentLineItem->id, "T");
}

TEST_F(LineItemListMovesTest, AnUnkeyedChildRenumbersTheTargetsChildrenWithTheMovedItemLast) {
  auto tree = itemsFrom(R"([{"id":"T","childLineItems":[{"id":"k1","orderKey":1000},{"id":"k2"}]},
      {"id":"m","orderKey":1}])");
  run(moveItemsToParent(client_, {tree[1]}, tree[0]));
  EXPECT_EQ(sentEdits(), (Texts{R"([{"uid":"m","parentLineItem":{"id":"T"}}])",
                                R"([{"uid":"k1","orderKey":1000},{"uid":"k2","orderKey":2000},)"
                                R"({"uid":"m","orderKey":3000}])"}));
}

TEST_F(LineItemListMovesTest, AFailedEditEndsTheMoveWithItsErrorAndSendsNothingMore) {
  backend_.on("PUT", kBatchEdit, [](const test::FakeRequest&) { return test::reply(400, R"({"message":"no"})"); });
  auto tree = itemsFrom(R"([{"id":"T"},{"id":"m1"},{"id":"m2"}])");
  EXPECT_EQ(outcomeOf(test::done(moveItemsToParent(client_, {tree[1], tree[2]}, tree[0]))),
            "ValidationError VALIDATION_ERROR");
  // The refused edit is m1's; it is not retried, and m2 is not attempted.
  EXPECT_EQ(sentEdits().size(), 1u);
  // The local parent is written only once the backend has accepted it, so a refused item stays as
  // it was.
  EXPECT_EQ(tree[1]->parentLineItem, nullptr);
}

TEST_F(LineItemListMovesTest, ABulkDeleteKeepsAtMostEightOpenAndCountsAMissingItemAsDeleted) {
  test::FakeHold hold;
  std::size_t mostOpen = 0;
  backend_.onPrefix("DELETE", "/go-api/line-items/", [&](const test::FakeRequest& request) {
    // held() counts the replies already waiting, so the request being answered now adds one.
    mostOpen = std::max(mostOpen, hold.held() + 1);
    if (request.path.ends_with("/id-3")) return test::FakeResponse{.status = 404, .hold = hold};
    if (request.path.ends_with("/id-7")) return test::FakeResponse{.status = 500, .hold = hold};
    return test::FakeResponse{.status = 204, .hold = hold};
  });
  std::vector<std::string> ids;
  for (int i = 0; i < 20; ++i) ids.push_back("id-" + std::to_string(i));
  auto deleting = deleteLineItemsBounded(client_, ids);
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 8; }));
  // Gives a ninth request the chance to show up before the count is checked.
  test::runPendingEvents();
  EXPECT_EQ(backend_.requests().size(), 8u);
  hold.release();
  LineItemBulkDeleteResult result = test::runUntilComplete(std::move(deleting), std::chrono::seconds(10));
  std::set<std::string> paths;  // the 500 is retried as a DELETE may be
  for (const auto& request : backend_.requests()) paths.insert(request.path);
  EXPECT_EQ(paths.size(), 20u);
  EXPECT_LE(mostOpen, 8u);
  EXPECT_EQ(result.failed, (Texts{"id-7"}));
  // 20 ids less id-7; id-3, answered with 404, is among the 19.
  EXPECT_EQ(result.deleted.size(), 19u);
  EXPECT_TRUE(result.firstError);
}

}  // namespace
}  // namespace tessarel::line_item_list_moves_test
