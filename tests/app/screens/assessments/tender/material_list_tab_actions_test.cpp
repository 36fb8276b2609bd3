/*
 * Runs deleteMaterialPurchases() against a fake backend and checks which line items it deletes,
 * how often it asks for a reload and what outcome it reports. The fixture builds data_ from three
 * small trees. deleteRows() passes the row ids on, turns the result into text ("done" on success)
 * and counts reload callbacks in reloads_, while deletedPaths() reads back what the backend
 * received. Tests that expect requests register their DELETE replies before calling deleteRows().
 */
#include "app/screens/assessments/tender/material_list_tab_actions.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::material_list_tab_actions_test {
namespace {

using Texts = std::vector<std::string>;

// Returns the parent, not the purchase: the product sits in its childLineItems, and the product id
// becomes JSON such as {"product_id":"PB"}.
std::shared_ptr<LineItem> purchase(std::string id, std::string productId, std::string parent) {
  auto made = std::make_shared<LineItem>(std::move(id));
  made->name = "Plasterboard";
  made->lineItemType = "PRODUCT";
  made->customFieldValues = R"({"product_id":")" + productId + R"("})";
  auto group = std::make_shared<LineItem>(std::move(parent));
  group->name = *group->id;
  group->childLineItems = {made};
  return group;
}

// Board bought under two parents (b1, b2) and paint once (c1).
class MaterialListTabActionsTest : public test::ApiClientTest {
 protected:
  MaterialListTabActionsTest()
      : data_(buildMaterialListData(
            {purchase("b1", "PB", "walls"), purchase("b2", "PB", "ceilings"), purchase("c1", "CW", "paint")})) {}

  std::string deleteRows(const Texts& rows) {
    return outcomeOf(test::done(deleteMaterialPurchases(client_, data_, rows, [this] {
      ++reloads_;
      return platform::Future<void>::ready();
    })));
  }

  Texts deletedPaths() const {
    Texts paths;
    for (const auto& request : backend_.requests()) {
      if (request.method == "DELETE") paths.push_back(request.path);
    }
    // Sorted so that the comparison doesn't depend on the order in which the deletes were sent.
    std::ranges::sort(paths);
    return paths;
  }

  MaterialListData data_;
  int reloads_ = 0;
};

TEST_F(MaterialListTabActionsTest, EveryPurchaseOfTheRowsGoesOnceAndAMissingOneCountsAsDeleted) {
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest& request) {
    return test::reply(request.path.ends_with("/b2") ? 404 : 204, "");
  });
  // PB is named twice, yet b1 and b2 are each deleted once, and the 404 for b2 still ends in
  // "done".
  EXPECT_EQ(deleteRows({"product:PB", "product:CW", "product:PB"}), "done");
  EXPECT_EQ(deletedPaths(), (Texts{"/go-api/line-items/b1", "/go-api/line-items/b2", "/go-api/line-items/c1"}));
  EXPECT_EQ(reloads_, 1);
}

TEST_F(MaterialListTabActionsTest, APartialFailureStillReloadsAndIsPassedOn) {
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest& request) {
    if (request.path.ends_with("/c1")) return test::reply(400, R"({"message":"locked"})");
    return test::reply(204, "");
  });
  EXPECT_NE(deleteRows({"product:PB", "product:CW"}), "done");
  // The refusal of c1 doesn't keep b1 and b2 from being sent.
  EXPECT_EQ(deletedPaths().size(), 3u);
  EXPECT_EQ(reloads_, 1) << "the deleted board must leave the list";
}

TEST_F(MaterialListTabActionsTest, RowsWithoutPurchasesSendAndReloadNothing) {
  EXPECT_EQ(deleteRows({"product:gone"}), "done");
  EXPECT_EQ(deleteRows({}), "done");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(reloads_, 0);
}

}  // namespace
}  // namespace tessarel::material_list_tab_actions_test
