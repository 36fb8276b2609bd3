// The demo tender's priced purchases, which its Material List tab groups into products.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/dev_backend/line_item_tree_reply.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend::tender_material_seed_test {
namespace {

const std::filesystem::path kSeed = TESSAREL_DEV_BACKEND_SEED;

// Walks the tree depth first, adding each PRODUCT under its product id and passing the item's name
// down as the parent of its children. Top-level items get the parent given by the caller.
void collectPurchases(const Json& items, const std::string& parent, std::multimap<std::string, Json>& found) {
  for (const Json& item : items) {
    if (item.value("lineItemType", "") == "PRODUCT") {
      Json entry = item;
      entry["parentName"] = parent;
      const std::string custom = item.value("customFieldValues", "");
      // The custom fields are JSON held in a string. An empty string would not parse, so it counts
      // as no fields and the purchase lands under the empty key.
      const Json fields = custom.empty() ? Json::object() : Json::parse(custom);
      found.emplace(fields.value("product_id", ""), entry);
    }
    if (item.contains("childLineItems")) collectPurchases(item["childLineItems"], item.value("name", ""), found);
  }
}

TEST(TenderMaterialSeedTest, TheDemoTenderBuysProductsOnceTwiceAndByNameAndBrandOnly) {
  const SeedStore store = SeedStore::load(kSeed / "records");
  std::vector<Json> items;
  for (const Json* record : store.select("lineItems", {{"assessment.id", "tender-2003"}})) items.push_back(*record);
  const Json tree = lineItemTree(items);
  std::multimap<std::string, Json> purchases;
  collectPurchases(tree["allItems"], "", purchases);

  // An assertion that stops the test here, because parents[0] and parents[1] are read below and
  // need two entries.
  ASSERT_EQ(purchases.count("SCR-50-SS"), 2U) << "one product bought twice";
  std::vector<double> prices;
  std::vector<std::string> parents;
  // A multimap keeps equal keys in insertion order, so the prices come out in tree order: 10
  // before 12.
  for (auto [at, end] = purchases.equal_range("SCR-50-SS"); at != end; ++at) {
    prices.push_back(at->second.value("unitPrice", 0.0));
    parents.push_back(at->second.value("parentName", ""));
  }
  EXPECT_EQ(prices, (std::vector<double>{10.0, 12.0}));
  EXPECT_NE(parents[0], parents[1]) << "under two parents";

  // The empty key gathers the purchases without a product id, leaving the brand to identify them.
  const auto byName = purchases.find("");
  ASSERT_NE(byName, purchases.end()) << "a product known by name and brand only";
  EXPECT_FALSE(byName->second.value("brand", "").empty());

  std::size_t measured = 0;
  for (const auto& [key, purchase] : purchases) measured += purchase.contains("measurementRefs") ? 1 : 0;
  EXPECT_GE(measured, 1U);
}

}  // namespace
}  // namespace tessarel::devbackend::tender_material_seed_test
