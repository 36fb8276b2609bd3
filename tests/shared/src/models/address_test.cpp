/*
 * Checks how addresses and linked project summaries are read from JSON and written back. Parsing
 * is lenient for some number fields and strict for others, and absent values are left out on
 * writing or, for the summary's dates, replaced by the time of reading.
 */
#include "shared/src/models/address.h"

#include <gtest/gtest.h>

#include "shared/src/models/linked_project_summary.h"

namespace tessarel::address_test {
namespace {

TEST(AddressTest, NumbersFollowTheirKeysRules) {
  // buildingHeight accepts text and trims it, so " 7.5 " gives 7.5, while the unreadable height
  // "tall" gives no value instead of an error.
  const Address address = Address::fromJson(Json::parse(
      R"({"id":"a1","location":[-41,174.5],"buildingHeight":" 7.5 ","height":"tall","buildingLevels":2,"buildingFireproof":true})"));
  EXPECT_EQ(address.location, (std::vector<double>{-41.0, 174.5}));
  EXPECT_EQ(address.buildingHeight, 7.5);
  EXPECT_EQ(address.height, std::nullopt);
  EXPECT_EQ(address.buildingLevels, 2);
  // The order is the writer's own: buildingLevels comes before buildingHeight although the input
  // had them reversed. The height that could not be read is omitted, not written as null.
  EXPECT_EQ(address.toJson().dump(),
            R"({"id":"a1","location":[-41.0,174.5],"buildingLevels":2,"buildingHeight":7.5,"buildingFireproof":true})");
}

TEST(AddressTest, MistypedValuesFailTheRead) {
  // No coercion happens here: 2.5 is not cut to 2 levels, 1 is not true, and a missing id fails
  // like a mistyped value.
  for (const char* wire : {R"({"id":"a1","buildingLevels":2.5})", R"({"id":"a1","location":[1,"2"]})",
                           R"({"id":"a1","city":3})", R"({"id":"a1","buildingFireproof":1})", R"({"city":"x"})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)Address::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

TEST(AddressTest, AnAddressWithOnlyAnIdWritesOneKey) {
  EXPECT_EQ(Address::fromJson(Json::parse(R"({"id":"a1","city":null})")).toJson().dump(), R"({"id":"a1"})");
}

TEST(LinkedProjectSummaryTest, MissingDatesTakeTheTimeOfReadingAndAreWrittenInUtc) {
  const LinkedProjectSummary summary =
      LinkedProjectSummary::fromJson(Json::parse(R"({"id":"p1","updatedAt":"2024-05-01T10:00:00+02:00"})"));
  EXPECT_EQ(summary.name, "");
  EXPECT_FALSE(summary.createdAt.isUtc());
  const Json written = summary.toJson();
  EXPECT_EQ(written["updatedAt"], "2024-05-01T08:00:00.000Z");
  // The value depends on when the test runs, so only the UTC suffix can be checked.
  EXPECT_TRUE(written["createdAt"].get<std::string>().ends_with("Z"));
  EXPECT_EQ(written.size(), 5U) << "no description or category";
  EXPECT_THROW((void)LinkedProjectSummary::fromJson(Json::parse(R"({"id":1})")), JsonTypeError);
  EXPECT_THROW((void)LinkedProjectSummary::fromJson(Json::parse(R"({"createdAt":"yesterday"})")), DateFormatError);
}

}  // namespace
}  // namespace tessarel::address_test
