/*
 * Registers fake backend answers per route, loads the two material providers through the container
 * and checks the loaded values against the requests that were sent. The ordered set is built from
 * a project's purchase orders and the extras from its issues route, which the issue list reads
 * first. A loaded value stays cached, so a test that wants a second read invalidates the provider
 * or the list beneath it.
 */
#include "hub/providers/material_providers.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::material_providers_test {
namespace {

using IssueIds = std::unordered_set<std::string>;

class MaterialProvidersTest : public test::FinanceProviderTest {};

TEST_F(MaterialProvidersTest, TheOrderedSetTakesLineItemIdsFromLinesAndLineItemsOfEveryOrder) {
  // Order status plays no part: the DRAFT and the CANCELLED order both count. Skipped are the
  // empty id, the lineItem that is a bare string ("b"), the null lineItemType ("d"), the numeric
  // id 5, a lineItem on the order itself ("h"), lines that are an object ("i") and entries that
  // are no objects ("e", "j"). The one entry of the second order gives two ids, f and g.
  answer("/go-api/pm/projects/p%201/purchase-orders", R"([
    {"status": "DRAFT", "lines": [{"lineItem": {"id": "a"}}, {"lineItem": {"id": ""}}, {"lineItem": "b"},
                                  {"lineItemType": "MATERIAL", "id": "c"}, {"lineItemType": null, "id": "d"},
                                  {"lineItemType": "PRODUCT", "id": 5}, "e"]},
    {"status": "CANCELLED", "lineItems": [{"lineItem": {"id": "f"}, "lineItemType": "PRODUCT", "id": "g"}],
     "lineItem": {"id": "h"}},
    {"lines": {"lineItem": {"id": "i"}}},
    "j"
  ])");
  EXPECT_EQ(loaded(materialOrderedProvider("p 1")), (IssueIds{"a", "c", "f", "g"}));
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/pm/projects/p%201/purchase-orders"}));
  // The name carries the raw id; percent encoding belongs to the request path alone.
  EXPECT_EQ(materialOrderedProvider("p1").name(), "materialOrderedProvider(p1)");
}

TEST_F(MaterialProvidersTest, AnOrderedReplyThatIsNoArrayIsTheEmptySet) {
  for (const char* body : {"", R"({"lines": [{"lineItem": {"id": "a"}}]})", "null", "3"}) {
    answer("/go-api/pm/projects/p1/purchase-orders", body);
    // Without this the set loaded for the previous body would be returned and the new body not
    // fetched.
    container_.invalidate(materialOrderedProvider("p1"));
    EXPECT_TRUE(loaded(materialOrderedProvider("p1")).empty()) << body;
  }
}

TEST_F(MaterialProvidersTest, ExtrasAreReadAfterTheIssueListAndAgainOnEachRebuildOfIt) {
  int issueGets = 0;
  backend_.on("GET", "/go-api/pm/projects/p1/issues", [&issueGets](const test::FakeRequest&) {
    ++issueGets;
    return test::FakeResponse{
        .status = 200, .body = R"([{"id": "m1", "name": "Gib", "lineItemType": "MATERIAL", "requiredBy": "2026-03-12",
                     "purchaseQuantity": "2.5"}, {"id": "t1", "name": "Frame", "lineItemType": "TASK"}])"};
  });
  watchReloads("extras", materialExtrasProvider("p1"));
  const MaterialExtras extras = loaded(materialExtrasProvider("p1"));
  ASSERT_EQ(extras.size(), 1u);
  // The quantity arrives as the text "2.5" and is held as a number.
  EXPECT_EQ(extras.at("m1").purchaseQuantity, 2.5);
  EXPECT_EQ(issueGets, 2) << "the issue list, then the extras";
  container_.invalidate(issueProvider("p1"));
  // Two reads for the first load plus two for the rebuild: the list again, then the extras that
  // depend on it.
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return issueGets == 4; })) << "a rebuilt list is read again";
  EXPECT_EQ(loaded(materialExtrasProvider("p1")).size(), 1u);
  EXPECT_EQ(reloads, (std::vector<std::string>{"extras"}));
}

TEST_F(MaterialProvidersTest, ExtrasFailWithTheIssueListAndReadNoArrayAsNone) {
  answer("GET", "/go-api/pm/projects/p1/issues", R"({"message": "down"})", 404);
  EXPECT_ANY_THROW((void)loaded(materialExtrasProvider("p1")));
  // The list reads the first answer, the extras the second.
  int gets = 0;
  backend_.on("GET", "/go-api/pm/projects/p2/issues", [&gets](const test::FakeRequest&) {
    // The list gets a valid empty array, so the object in the second answer reaches the extras
    // alone and must give none instead of an error.
    return test::FakeResponse{.status = 200, .body = ++gets == 1 ? "[]" : R"({"id": "m1", "purchaseQuantity": 1})"};
  });
  EXPECT_TRUE(loaded(materialExtrasProvider("p2")).empty());
  EXPECT_EQ(gets, 2);
}

}  // namespace
}  // namespace cadix::material_providers_test
