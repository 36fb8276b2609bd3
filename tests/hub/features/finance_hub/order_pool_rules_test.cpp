/*
 * Checks how an order pool is summed up and worded, from the totals over its groups down to the
 * text and amount of one line. Pools that need nested groups or supplier totals are parsed from
 * JSON, while single groups and lines are built directly. Amounts are in cents, and blank names
 * fall back to other words.
 */
#include "hub/features/finance_hub/order_pool/order_pool_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

using tessarel::Json;

CadixOrderPool poolOf(const char* json) { return CadixOrderPool::fromJson(Json::parse(json)); }

std::shared_ptr<tessarel::Assessment> project(const std::string& id, std::optional<std::string> name) {
  auto made = std::make_shared<tessarel::Assessment>(id);
  made->name = std::move(name);
  return made;
}

TEST(OrderPoolRulesTest, TheSummaryCountsLinesProjectsAndConsolidatableGroupsAndNeverTurnsSingular) {
  const CadixOrderPool one = poolOf(R"({"groups": [{"groupKey": "g", "projectIds": ["p1"], "totalCents": 500,
      "lines": [{"projectId": "p1", "quantity": 1}]}]})");
  // One project is not enough to consolidate, so the group caption says 0 although the pool holds
  // a group. The captions keep their plural words even for 1.
  const OrderPoolSummary single = orderPoolSummary(one);
  EXPECT_EQ(single.itemsCaption(), "1 items \u00B7 1 projects");
  EXPECT_EQ(single.groupsCaption(), "0 material groups");
  EXPECT_EQ(single.poolTotal, 500);
  EXPECT_EQ(single.consolidatableTotal, 0);

  // The lines here carry no project, so the project count comes from the groups' ids, with p2
  // counted once: 2 projects. Lines add up to 2 + 1 = 3. The pool total is 1000 + 200, but only
  // group "a" spans two projects, so 1000 is consolidatable.
  const OrderPoolSummary both = orderPoolSummary(poolOf(R"({"groups": [
      {"groupKey": "a", "projectIds": ["p1", "p2"], "totalCents": 1000, "lines": [{}, {}]},
      {"groupKey": "b", "projectIds": ["p2"], "totalCents": 200, "lines": [{}]}]})"));
  EXPECT_EQ(both.itemsCaption(), "3 items \u00B7 2 projects");
  EXPECT_EQ(both.groupsCaption(), "1 material groups");
  EXPECT_EQ(both.poolTotal, 1200);
  EXPECT_EQ(both.consolidatableTotal, 1000);
}

TEST(OrderPoolRulesTest, AGroupIsConsolidatableFromTwoProjectIdsCountedAsSent) {
  // The ids are counted without removing duplicates, so p1 listed twice qualifies. The project
  // count in the summary differs in this, as it counts distinct ids.
  const struct {
    std::vector<std::string> ids;
    bool consolidatable;
  } cases[] = {{{}, false}, {{"p1"}, false}, {{"p1", "p2"}, true}, {{"p1", "p1"}, true}};
  for (const auto& row : cases) {
    EXPECT_EQ(isConsolidatable(CadixOrderPoolGroup{.projectIds = row.ids}), row.consolidatable) << row.ids.size();
  }
}

TEST(OrderPoolRulesTest, AGroupsTextsFallBackToItsKeyAndSumEveryQuantity) {
  // A name of only spaces counts as blank, so the key becomes the title. The quantities 2 and 3.5
  // combine to 5.5; whole sums are written without a decimal.
  const CadixOrderPoolGroup group{.groupKey = "pool-x",
                                  .materialName = "  ",
                                  .projectIds = {"p1", "p2"},
                                  .lines = {{.quantity = 2}, {.quantity = 3.5}}};
  EXPECT_EQ(materialGroupTitle(group), "pool-x");
  EXPECT_EQ(materialGroupProjectsChip(group), "2 PROJECTS");
  EXPECT_EQ(materialGroupLinesSummary(group), "2 lines \u00B7 combined 5.5");
  EXPECT_EQ(materialGroupLinesSummary(CadixOrderPoolGroup{.lines = {{.quantity = 1}, {.quantity = 2}}}),
            "2 lines \u00B7 combined 3");
  EXPECT_EQ(materialGroupLinesSummary(CadixOrderPoolGroup{.lines = {{.quantity = 0.1}, {.quantity = 0.2}}}),
            "2 lines \u00B7 combined 0.3")
      << "one decimal, not the sum's binary tail";
  EXPECT_EQ(materialGroupTitle(CadixOrderPoolGroup{.groupKey = "k", .materialName = " Sheet "}), "Sheet");
}

TEST(OrderPoolRulesTest, ALineReadsItsProjectNameQuantityAndAmount) {
  // p1 has spaces around its name and p2 has only spaces, which separates trimming from the
  // "Untitled project" fallback. An id that cannot be looked up is shown as it is.
  const std::vector<std::shared_ptr<tessarel::Assessment>> projects = {project("p1", " Kauri Ridge "),
                                                                       project("p2", "  ")};
  EXPECT_EQ(poolLineProjectLabel("p1", &projects), "Kauri Ridge");
  EXPECT_EQ(poolLineProjectLabel("p2", &projects), "Untitled project");
  EXPECT_EQ(poolLineProjectLabel("p9", &projects), "p9") << "a project missing from the list";
  EXPECT_EQ(poolLineProjectLabel("p1", nullptr), "p1") << "the list has not loaded";
  EXPECT_EQ(poolLineName(CadixOrderPoolLine{.name = " "}), "Material line");
  EXPECT_EQ(poolLineQuantity(CadixOrderPoolLine{.quantity = 3, .unit = " sheet "}), "3 sheet");
  EXPECT_EQ(poolLineQuantity(CadixOrderPoolLine{.quantity = 0.5, .unit = " "}), "0.5");
  // Quantities keep at most one decimal, so 2.26 becomes 2.3.
  EXPECT_EQ(poolLineQuantity(CadixOrderPoolLine{.quantity = 2.26, .unit = "m"}), "2.3 m");
  EXPECT_EQ(poolLineAmount(CadixOrderPoolLine{.quantity = 3, .unitPriceCents = 333}), 999);
  // Half of 3 cents is 1.5, which rounds up to 2 rather than being cut to 1.
  EXPECT_EQ(poolLineAmount(CadixOrderPoolLine{.quantity = 0.5, .unitPriceCents = 3}), 2);
}

TEST(OrderPoolRulesTest, SupplierTotalsGoLargestFirstAndABlankNameIsUnattributed) {
  // The blank supplier is sorted by its 900 like the others and so comes first. The two totals of
  // 500 check that a tie has a settled order.
  const CadixOrderPool pool = poolOf(R"({"supplierGroups": {"Small": 100, "": 900, "Tie A": 500, "Tie B": 500}})");
  const auto sorted = sortedSupplierTotals(pool);
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0].first, "");
  EXPECT_EQ(sorted[1].first, "Tie A");
  EXPECT_EQ(sorted[2].first, "Tie B");
  EXPECT_EQ(sorted[3].first, "Small");
  // Only the label replaces a blank name; the sorted list above keeps the empty key. Other
  // supplier names keep their outer spaces, unlike material titles, which are trimmed.
  EXPECT_EQ(supplierLabel(""), "Unattributed supplier");
  EXPECT_EQ(supplierLabel("  "), "Unattributed supplier");
  EXPECT_EQ(supplierLabel(" Harbour "), " Harbour ") << "shown as received";
}

}  // namespace
}  // namespace cadix
