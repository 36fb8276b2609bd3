/*
 * Checks how an explicit system name, a country or a user's companies decide between imperial and
 * metric, which units line items then offer, and how the colour palette is indexed. When no usable
 * country or system is found, the resolvers return no value instead of assuming a system.
 */
#include "shared/src/models/units.h"

#include <set>

#include <gtest/gtest.h>

#include "shared/src/models/user.h"

namespace tessarel::units_test {
namespace {

TEST(UnitsTest, CountriesDecideTheUnitSystem) {
  EXPECT_EQ(unitSystemForCountry(" us "), "imperial");
  EXPECT_EQ(unitSystemForCountry("mm"), "imperial");
  EXPECT_EQ(unitSystemForCountry("NZ"), "metric");
  EXPECT_EQ(unitSystemForCountry(" "), std::nullopt);
  EXPECT_EQ(resolveUnitSystem("", {}), std::nullopt);
  // A recognised system name beats the country, which alone would give metric here, and it is
  // trimmed and matched without regard to case. "nautical" is ignored, so the country decides.
  EXPECT_EQ(resolveUnitSystem("NZ", {}, "Imperial "), "imperial");
  EXPECT_EQ(resolveUnitSystem("US", {}, "nautical"), "imperial");
  // Empty and blank entries in the list are passed over until LR is reached.
  EXPECT_EQ(resolveUnitSystem(std::nullopt, {std::nullopt, " ", "LR"}), "imperial");
}

TEST(UnitsTest, AnAssessmentFallsBackToTheUserAndThenTheCompany) {
  User user = User::fromJson(Json::parse(R"({"id":"u","entityRoles":[{"id":"r1","entity":{"id":"c1","country":" "}},)"
                                         R"({"id":"r2","entity":{"id":"c2","country":"US"}}]})"));
  // The first company's country is blank, so the search moves on to the second.
  EXPECT_EQ(companyCountryForUser(&user), "US");
  EXPECT_EQ(resolveAssessmentUnitSystem(std::nullopt, &user), "imperial");
  user.country = "NZ";
  EXPECT_EQ(resolveAssessmentUnitSystem(std::nullopt, &user), "metric");
  EXPECT_EQ(resolveAssessmentUnitSystem(std::nullopt, nullptr), std::nullopt);
}

TEST(UnitsTest, LineItemUnitsFollowTheCostTypeAndSystem) {
  EXPECT_EQ(defaultLineItemUnitForType("labour"), "hours");
  EXPECT_EQ(defaultLineItemUnitForType("overhead"), "%");
  EXPECT_EQ(defaultLineItemUnitForType("MATERIALS"), "each");
  EXPECT_EQ(defaultLineItemUnitForType(std::nullopt), "each");
  EXPECT_TRUE(isImperialUnitSystemName("IMPERIAL"));
  // Unlike resolveUnitSystem, this check ignores case but does not trim.
  EXPECT_FALSE(isImperialUnitSystemName("imperial "));
  EXPECT_EQ(lineItemUnitOptionsForSystem("imperial").size(), 13u);
  EXPECT_EQ(lineItemUnitOptionsForSystem("imperial")[2], "sqft");
  EXPECT_EQ(lineItemUnitOptionsForSystem(std::nullopt).size(), 12u);
  EXPECT_EQ(lineItemUnitOptionsForSystem("metric")[6], "L");
}

TEST(UnitsTest, ThePaletteKeepsItsDuplicateBrownAndWrapsIndices) {
  EXPECT_EQ(conspicuousColors.size(), 19u);
  // A set drops repeats, so 18 of 19 means exactly one repeat, the pair at 6 and 17.
  EXPECT_EQ(std::set<std::uint32_t>(conspicuousColors.begin(), conspicuousColors.end()).size(), 18u);
  EXPECT_EQ(conspicuousColors[6], 0xFF4E342Eu);
  EXPECT_EQ(conspicuousColors[17], 0xFF4E342Eu);
  EXPECT_EQ(getColor(19), 0xFFD50000u);
  EXPECT_EQ(getColor(20), 0xFF0D47A1u);
  // Negative indices wrap too: with 19 colours, -19 lands on 0 and -1 on 18. The % operator alone
  // would leave -1 negative.
  EXPECT_EQ(getColor(-19), 0xFFD50000u);
  EXPECT_EQ(getColor(-1), 0xFF424242u);
}

}  // namespace
}  // namespace tessarel::units_test
