/*
 * Checks the property list's search, its type filter, the short list of recent properties and the
 * providers that join them. The first two tests call the pure functions on fixed records and
 * compare ids in order. The last test loads two properties from the fake backend, then sets the
 * filter providers and reads the derived list after each change.
 */
#include "app/services/providers/property_list_filters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "shared/src/models/property.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::property_list_filters_test {
namespace {

std::shared_ptr<Property> propertyOf(const Json& fields) {
  return std::make_shared<Property>(Property::fromJson(fields));
}

// Reduces a list to its ids, so that a failure prints readable text and the order is compared too.
// A property without an id shows as "".
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Property>>& properties) {
  std::vector<std::string> ids;
  for (const auto& property : properties) ids.push_back(property->id.value_or(""));
  return ids;
}

// Built once and returned by reference, so the cases see the same Property objects; a filter that
// changed one would upset the later rows.
const std::vector<std::shared_ptr<Property>>& sample() {
  static const std::vector<std::shared_ptr<Property>> kSample = {
      propertyOf({{"id", "home"}, {"name", "Kauri House"}, {"address", "12 road st"}, {"propertyType", "RESIDENTIAL"}}),
      propertyOf({{"id", "shop"}, {"address", "3 Quay"}, {"propertyOwner", "Road Co"}, {"propertyType", "COMMERCIAL"}}),
      propertyOf({{"id", "mill"}, {"name", "Mill"}, {"propertyType", "INDUSTRIAL"}}),
      propertyOf({{"id", "yard"}, {"name", " road"}, {"propertyType", "INDUSTRIAL"}}),
  };
  return kSample;
}

TEST(PropertyListFilters, SearchIsCaseBlindAndUntrimmedOverNameAddressAndOwnerAndTheTypeFilterNarrows) {
  struct Case {
    std::string search;
    std::string type;
    std::vector<std::string> ids;
  };
  // "ROAD" finds home by its address, shop by its owner and yard by its name. " road" keeps its
  // leading space, so shop drops out because "Road Co" starts without one. "road st " finds
  // nothing, since home's address ends at "st". The type matches in either case, and "all"
  // switches that filter off.
  const std::vector<Case> cases = {
      {"", "all", {"home", "shop", "mill", "yard"}},
      {"ROAD", "all", {"home", "shop", "yard"}},
      {" road", "all", {"home", "yard"}},
      {"road st ", "all", {}},
      {"", "industrial", {"mill", "yard"}},
      {"", "INDUSTRIAL", {"mill", "yard"}},
      {"road", "commercial", {"shop"}},
      {"kauri", "industrial", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(filteredProperties(sample(), c.search, c.type)), c.ids) << "'" << c.search << "' " << c.type;
  }
}

TEST(PropertyListFilters, TheRecentListHoldsTheFiveNewestAndAnUndatedOneLast) {
  std::vector<std::shared_ptr<Property>> six;
  for (int day = 1; day <= 5; ++day) {
    six.push_back(propertyOf(
        {{"id", "d" + std::to_string(day)}, {"createdAt", "2026-03-0" + std::to_string(day) + "T09:00:00Z"}}));
  }
  // Placed in the middle, so that input order cannot explain the result. With six properties and
  // room for five, the undated one sorts last and falls off.
  six.insert(six.begin() + 2, propertyOf({{"id", "undated"}}));
  EXPECT_EQ(idsOf(recentProperties(six)), (std::vector<std::string>{"d5", "d4", "d3", "d2", "d1"}));
  EXPECT_EQ(six.size(), 6U) << "the source is left as it was";
}

class PropertyListProvidersTest : public test::ProvidersTest {};

TEST_F(PropertyListProvidersTest, TheFilteredListFollowsTheListAndBothFilters) {
  backend_.respond("GET", "/go-api/properties", 200,
                   R"({"userRoles":[{"id":"r1","property":{"id":"a","address":"1 Road","propertyType":"RESIDENTIAL"}},)"
                   R"({"id":"r2","property":{"id":"b","address":"2 Lane","propertyType":"INDUSTRIAL"}}]})");
  const auto watching = watch(filteredPropertiesProvider);
  const auto recent = watch(recentPropertiesProvider);
  EXPECT_TRUE(container_.read(filteredPropertiesProvider).empty()) << "empty while the list loads";
  // The reply arrives through the main loop, so the list has to be awaited before the filters are
  // set.
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(filteredPropertiesProvider).size() == 2U; }));
  EXPECT_EQ(container_.read(recentPropertiesProvider).size(), 2U);
  container_.notifier(propertyTypeFilterProvider).set("industrial");
  EXPECT_EQ(idsOf(container_.read(filteredPropertiesProvider)), std::vector<std::string>{"b"});
  // Both filters hold at once: a has "Road" but is residential, b is industrial but lies in a
  // "Lane", so nothing is left. Setting the type back to "all" brings a back, with the search
  // still active.
  container_.notifier(propertySearchQueryProvider).set("road");
  EXPECT_TRUE(container_.read(filteredPropertiesProvider).empty());
  container_.notifier(propertyTypeFilterProvider).set("all");
  EXPECT_EQ(idsOf(container_.read(filteredPropertiesProvider)), std::vector<std::string>{"a"});
  // The status filter was not touched here, so this is its starting value.
  EXPECT_EQ(container_.read(propertyStatusFilterProvider), "all");
}

}  // namespace
}  // namespace tessarel::property_list_filters_test
