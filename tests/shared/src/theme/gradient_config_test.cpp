/*
 * Checks gradient configurations from JSON to the drawable gradient, together with the built-in
 * presets. Reading and validity are separate steps: reading rejects values of the wrong type,
 * while isValid judges the number of colours and stops afterwards. A configuration can therefore
 * be read successfully and still be invalid. The direction picks the two end points when the
 * configuration becomes a linear gradient.
 */
#include "shared/src/theme/gradient_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/theme/gradient_presets.h"

namespace tessarel::gradient_config_test {
namespace {

// Repeats one colour, which is enough because validity depends on how many colours there are and
// not on whether they differ.
GradientConfig withColors(int count, std::optional<std::vector<double>> stops = std::nullopt) {
  return GradientConfig{std::vector<Color>(static_cast<std::size_t>(count), Color{0xFF112233}), std::move(stops),
                        GradientDirection::vertical, std::nullopt};
}

struct ValidityCase {
  // Also serves as the suffix of the generated test, so it may hold only letters, digits and
  // underscores.
  std::string name;
  GradientConfig config;
  bool valid;
};

class GradientValidity : public testing::TestWithParam<ValidityCase> {};

TEST_P(GradientValidity, NeedsTwoToSixColoursAndStopsEitherAbsentOrOnePerColour) {
  EXPECT_EQ(GetParam().config.isValid(), GetParam().valid) << GetParam().name;
}

// The counts sit on both sides of each limit: one and two, six and seven. Three colours with two
// stops fail, although both numbers would be acceptable by themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradientValidity,
    testing::Values(ValidityCase{"none", withColors(0), false}, ValidityCase{"one", withColors(1), false},
                    ValidityCase{"two", withColors(2), true}, ValidityCase{"six", withColors(6), true},
                    ValidityCase{"seven", withColors(7), false},
                    ValidityCase{"threeWithTwoStops", withColors(3, std::vector<double>{0.0, 1.0}), false},
                    ValidityCase{"threeWithThreeStops", withColors(3, std::vector<double>{0.0, 0.3, 1.0}), true}),
    [](const testing::TestParamInfo<ValidityCase>& info) { return info.param.name; });

TEST(GradientConfigTest, SunsetGlowIsWrittenWithUnsignedColoursAndReadsBackEqual) {
  const Json written = GradientPresets::sunsetGlow().toJson();
  // Colours are written as unsigned 32-bit ARGB numbers: 0xFFFF6B6B becomes 4294929259, where a
  // signed value would be negative. Absent stops are written as null, and the keys keep this
  // order, which is not alphabetical.
  EXPECT_EQ(written.dump(),
            R"({"colors":[4294929259,4294938195,4294888023,4293810799],"stops":null,"direction":"vertical",)"
            R"("presetName":"Sunset Glow"})");
  EXPECT_EQ(GradientConfig::fromJson(written), GradientPresets::sunsetGlow());
  // Equal configurations must hash alike, so the copy that was read has to match the preset here
  // as well.
  EXPECT_EQ(GradientConfig::fromJson(written).hash(), GradientPresets::sunsetGlow().hash());
}

TEST(GradientConfigTest, UnknownOrMissingDirectionReadsAsVerticalAndNullStopsEqualNone) {
  // Direction names are case-sensitive, so "Horizontal" counts as unknown and falls back to
  // vertical without an error.
  for (const char* text : {R"({"colors":[1,2],"direction":"Horizontal"})", R"({"colors":[1,2]})",
                           R"({"colors":[1,2],"direction":null,"stops":null})"}) {
    const GradientConfig config = GradientConfig::fromJson(Json::parse(text));
    EXPECT_EQ(config.direction, GradientDirection::vertical) << text;
    EXPECT_EQ(config, (GradientConfig{{Color{1}, Color{2}}, std::nullopt, GradientDirection::vertical, std::nullopt}))
        << text;
  }
  // An empty colour list can be read, though isValid would refuse it.
  EXPECT_EQ(GradientConfig::fromJson(Json::parse(R"({"colors":[],"direction":"diagonalTRBL"})")).direction,
            GradientDirection::diagonalTRBL);
}

TEST(GradientConfigTest, OnlyTheLowThirtyTwoBitsOfAColourCount) {
  // 8576941975 is 0xFF39BF97 plus 2 to the power of 32, so the extra bit drops out. -1 has all its
  // low bits set and reads as opaque white.
  const GradientConfig config = GradientConfig::fromJson(Json::parse(R"({"colors":[8576941975,-1]})"));
  EXPECT_EQ(config.colors, (std::vector<Color>{Color{0xFF39BF97}, Color{0xFFFFFFFF}}));
}

class MalformedGradient : public testing::TestWithParam<const char*> {};

TEST_P(MalformedGradient, FailsTheRead) {
  // A wrong type must raise the error instead of falling back to a default, unlike an unknown
  // direction name.
  EXPECT_THROW(GradientConfig::fromJson(Json::parse(GetParam())), JsonTypeError);
}

// The list must be present and hold integers only. Stops go the other way: [0,1] fails because its
// numbers are written as integers, while an absent or null value would be accepted.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedGradient,
                         testing::Values(R"({"direction":"vertical"})", R"({"colors":null})", R"({"colors":"red"})",
                                         R"({"colors":[1,"2"]})", R"({"colors":[1,2.5]})",
                                         R"({"colors":[1,2],"stops":[0,1]})", R"({"colors":[1,2],"stops":"none"})",
                                         R"({"colors":[1,2],"presetName":3})"));

TEST(GradientConfigTest, StopsAreKeptWhenReadAsReals) {
  // The decimal point in 0.0 matters, since a plain 0 would make the read fail.
  const GradientConfig config = GradientConfig::fromJson(Json::parse(R"({"colors":[1,2],"stops":[0.0,0.75]})"));
  EXPECT_EQ(config.stops, (std::vector<double>{0.0, 0.75}));
}

// Pairs a direction with the points where the gradient starts and ends.
struct DirectionCase {
  GradientDirection direction;
  Alignment begin, end;
};

TEST(GradientConfigTest, EachDirectionRunsBetweenItsEdgePoints) {
  for (const DirectionCase& c : {DirectionCase{GradientDirection::vertical, kTopCenter, kBottomCenter},
                                 DirectionCase{GradientDirection::horizontal, kCenterLeft, kCenterRight},
                                 DirectionCase{GradientDirection::diagonalTLBR, kTopLeft, kBottomRight},
                                 DirectionCase{GradientDirection::diagonalTRBL, kTopRight, kBottomLeft}}) {
    // Starts from a valid two-colour configuration without stops, so that only the direction
    // changes between cases.
    GradientConfig config = withColors(2);
    config.direction = c.direction;
    const LinearGradient gradient = config.toLinearGradient();
    EXPECT_EQ(gradient.begin, c.begin) << gradientDirectionText(c.direction);
    EXPECT_EQ(gradient.end, c.end) << gradientDirectionText(c.direction);
    // Without stops the colours are spread evenly, which for two of them means 0 and 1.
    EXPECT_EQ(gradient.effectiveStops(), (std::vector<double>{0.0, 1.0}));
  }
}

TEST(GradientPresetsTest, NineteenValidPresetsWithoutStopsInGridOrder) {
  const auto& all = GradientPresets::allPresets();
  // Must stop the test on a mismatch, because the loop below indexes the expected names by the
  // size of the preset list.
  ASSERT_EQ(all.size(), 19u);
  const std::vector<std::string> expected = {"Vibrant Mesh",   "Dreamy Horizon", "Sunset Glow", "Ocean Breeze",
                                             "Forest Dawn",    "Cotton Candy",   "Fire & Ice",  "Aurora Borealis",
                                             "Royal Purple",   "Cherry Blossom", "Peachy",      "Cool Sky",
                                             "Emerald Water",  "Amethyst",       "Sunny Days",  "Raspberry",
                                             "Mint Chocolate", "Cosmic Fusion",  "Lemon Lime"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The position is checked along with the name, so reordering the presets fails even when none
    // is missing.
    EXPECT_EQ(all[i].presetName, expected[i]);
    EXPECT_TRUE(all[i].isValid()) << expected[i];
    EXPECT_FALSE(all[i].stops.has_value()) << expected[i];
  }
  // Comparing addresses shows that the accessor returns the same object on both calls and doesn't
  // build a new one.
  EXPECT_EQ(&GradientPresets::vibrantMesh(), &GradientPresets::vibrantMesh());
  EXPECT_EQ(GradientPresets::vibrantMesh().direction, GradientDirection::diagonalTLBR);
  // The number is the ARGB value 0xFFB794F4 in the decimal form that the JSON uses.
  EXPECT_EQ(GradientPresets::vibrantMesh().colors.front(), Color{4290221300});
}

}  // namespace
}  // namespace tessarel::gradient_config_test
