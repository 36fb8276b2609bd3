/*
 * Checks the rules that turn a line-item tree into material rows, with no window or backend.
 * sampleData() feeds five purchases through buildMaterialListData(), which merges them into three
 * products; the tests then derive display rows, search results and purchase ids from that data.
 * Row ids tie the steps together: the ids that materialDisplayRows() gives out are the ones the
 * lookup functions accept. The last test covers the width limits and the selection toggle, which
 * need no data.
 */
#include "app/screens/assessments/tender/material_list_tab_rules.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel::material_list_tab_rules_test {
namespace {

std::shared_ptr<LineItem> group(std::string id, std::string name, std::vector<std::shared_ptr<LineItem>> children) {
  auto made = std::make_shared<LineItem>(std::move(id));
  made->name = std::move(name);
  made->lineItemType = "GROUP";
  made->childLineItems = std::move(children);
  return made;
}

// A purchase given std::nullopt for customFields has no product id, so its name and brand have to
// identify the product.
std::shared_ptr<LineItem> materialListTabRulesPurchase(std::string id, std::string name,
                                                       std::optional<std::string> brand,
                                                       std::optional<std::string> customFields, double unitPrice,
                                                       double quantity) {
  auto made = std::make_shared<LineItem>(std::move(id));
  made->name = std::move(name);
  made->brand = std::move(brand);
  made->lineItemType = "PRODUCT";
  made->customFieldValues = std::move(customFields);
  made->unitPrice = unitPrice;
  made->quantity = quantity;
  made->unit = "m2";
  return made;
}

// Plasterboard bought under two parents at two prices, a screw known by name and brand only, and paint.
MaterialListData sampleData() {
  // The two screw purchases differ in case and in a trailing space, yet must merge: "wall screws "
  // with "FIXMATE" and "Wall screws" with "Fixmate" both give "wall screws|fixmate".
  return buildMaterialListData({
      group("walls", "Internal walls",
            {materialListTabRulesPurchase("p1", "Plasterboard 13mm", "Gyplan",
                                          R"({"product_id":"PB13","supplier":"Northside Supply"})", 10.00, 4),
             materialListTabRulesPurchase("s1", "Wall screws", "Fixmate", std::nullopt, 0.10, 200)}),
      group("ceiling", "Ceilings",
            {materialListTabRulesPurchase("p2", "Plasterboard 13mm", "Gyplan",
                                          R"({"product_id":"PB13","supplier":"Northside Supply"})", 12.00, 3),
             materialListTabRulesPurchase("s2", "wall screws ", "FIXMATE", std::nullopt, 0.10, 100)}),
      group("paint", "Painting",
            {materialListTabRulesPurchase("c1", "Ceiling white", "Huecraft", R"({"product_id":"CW"})", 40, 2)}),
  });
}

// A row without an id shows up as "?", so a failed comparison still prints the whole list.
std::vector<std::string> ids(const std::vector<std::shared_ptr<LineItem>>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row->id.value_or("?"));
  return out;
}

TEST(MaterialListTabRules, TheSubtitleCountsEveryProduct) {
  EXPECT_EQ(materialProductCountText(1), "1 product");
  EXPECT_EQ(materialProductCountText(0), "0 products");
  EXPECT_EQ(materialProductCountText(3), "3 products");
  const auto data = sampleData();
  EXPECT_EQ(data.productCount(), 3u);
  // "paint" leaves one row, found through the parent "Painting", while productCount() stays at 3.
  EXPECT_EQ(materialDisplayRows(data, "paint").size(), 1u) << "the search does not change the count";
}

TEST(MaterialListTabRules, AProductBoughtTwiceAtTwoPricesShowsNoUnitPriceAndTheSums) {
  const auto rows = materialDisplayRows(sampleData(), "");
  // The order is not that of the tree, where the board comes first and the paint last; it follows
  // the product names: Ceiling white, Plasterboard, Wall screws.
  ASSERT_EQ(ids(rows), (std::vector<std::string>{"product:CW", "product:PB13", "product:wall screws|fixmate"}));
  const auto& board = *rows[1];
  EXPECT_EQ(board.lineItemType, "PRODUCT");
  // The prices 10.00 and 12.00 differ, so no single unit price would be true for the row.
  EXPECT_FALSE(board.unitPrice.has_value());
  EXPECT_DOUBLE_EQ(board.quantity.value_or(0), 7);
  // The cost sums price times quantity for each purchase: 40 + 36 = 76. It can't be worked out
  // from the row itself, which has a quantity of 7 but no price.
  EXPECT_DOUBLE_EQ(board.storedCost.value_or(0), 10.00 * 4 + 12.00 * 3);
  EXPECT_DOUBLE_EQ(board.costBeforeMargin.value_or(0), 76);
  EXPECT_TRUE(board.isChecked);
  EXPECT_FALSE(board.isSelected);
  // The purchases are not attached as children; they are reached through the row id instead.
  EXPECT_TRUE(board.childLineItems.empty());

  const auto& screws = *rows[2];
  ASSERT_TRUE(screws.unitPrice.has_value()) << "one price across purchases stays";
  EXPECT_DOUBLE_EQ(*screws.unitPrice, 0.10);
  EXPECT_DOUBLE_EQ(screws.quantity.value_or(0), 300);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->orderKey, static_cast<std::int64_t>(i));
}

TEST(MaterialListTabRules, TheSearchMatchesNameBrandSupplierAndParents) {
  const auto data = sampleData();
  struct Case {
    std::string query;
    std::vector<std::string> rows;
  };
  // The query is trimmed and compared without regard to case, and may match part of a field.
  // "ceilings" finds the board and the screws through their second parent, but not "Ceiling
  // white", which lacks the final s. "board 13mm gyplan" finds nothing because it runs across name
  // and brand, and each field is matched on its own.
  const std::vector<Case> cases = {
      {"", {"product:CW", "product:PB13", "product:wall screws|fixmate"}},
      {"   ", {"product:CW", "product:PB13", "product:wall screws|fixmate"}},
      {"PLASTER", {"product:PB13"}},
      {" huecraft ", {"product:CW"}},
      {"northside", {"product:PB13"}},
      {"fixmate", {"product:wall screws|fixmate"}},
      {"ceilings", {"product:PB13", "product:wall screws|fixmate"}},
      {"painting", {"product:CW"}},
      {"nothing like it", {}},
      {"board 13mm gyplan", {}},
  };
  for (const auto& each : cases) EXPECT_EQ(ids(materialDisplayRows(data, each.query)), each.rows) << each.query;

  const auto shown = materialDisplayRows(data, "ceilings");
  // In the full list the board has order key 1, behind the paint; with the paint filtered out it
  // moves up to 0.
  EXPECT_EQ(shown.front()->orderKey, 0) << "order keys count the shown rows";
}

TEST(MaterialListTabRules, RowsLeadToTheirPurchases) {
  const auto data = sampleData();
  const auto primary = materialPrimaryPurchaseForRow(data, "product:PB13");
  ASSERT_TRUE(primary);
  // Of the board's two purchases, p1 is the one that comes first in the tree.
  EXPECT_EQ(primary->id, "p1");
  EXPECT_EQ(materialPrimaryPurchaseForRow(data, "product:gone"), nullptr);
  EXPECT_EQ(materialAggregateForRow(data, "PB13"), nullptr) << "the prefix is part of the id";

  // Purchases follow the order of the given rows and then that of the tree. The repeated board
  // adds nothing, and the unknown row is skipped without an error.
  EXPECT_EQ(materialPurchaseIdsForRows(data, {"product:PB13", "product:gone", "product:PB13", "product:CW"}),
            (std::vector<std::string>{"p1", "p2", "c1"}));
  EXPECT_TRUE(materialPurchaseIdsForRows(data, {}).empty());
}

TEST(MaterialListTabRules, WidthsSelectionAndExport) {
  // Both rules change at 768 and are opposites: 768 is wide and not compact, 767 is compact and
  // not wide.
  EXPECT_TRUE(materialListBodyIsWide(768));
  EXPECT_FALSE(materialListBodyIsWide(767));
  EXPECT_TRUE(materialListExportIsCompact(767));
  EXPECT_FALSE(materialListExportIsCompact(768));
  // Tapping the selected row clears the selection, while tapping another row moves it there
  // directly.
  EXPECT_EQ(materialSelectionAfterTap(std::nullopt, "product:CW"), "product:CW");
  EXPECT_EQ(materialSelectionAfterTap("product:CW", "product:CW"), std::nullopt);
  EXPECT_EQ(materialSelectionAfterTap("product:CW", "product:PB13"), "product:PB13");
}

}  // namespace
}  // namespace tessarel::material_list_tab_rules_test
