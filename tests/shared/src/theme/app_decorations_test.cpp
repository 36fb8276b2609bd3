/*
 * Checks the colours, radii, borders and shadows that the decorations derive from a style and a
 * brightness. Each test builds its decorations through one helper, asks for a card, tinted
 * surface, circle or similar, and compares the result with fixed values or with the scheme the
 * decorations carry. The radii that vary by style are covered by a parameterised test with one row
 * per style.
 */
#include "shared/src/theme/app_decorations.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_theme.h"

namespace tessarel::app_decorations_test {
namespace {

// The colour scheme is built for the same style and brightness as the decorations, so the two
// cannot disagree. Tests read it back through colorScheme() instead of repeating palette values.
AppDecorations decorations(AppStyle style, Brightness brightness) {
  return AppDecorations(AppTheme::build(std::nullopt, brightness, style, 1.0).colorScheme, style, brightness);
}

TEST(AppDecorationsTest, MaterialCardGainsABorderAndAStrongerShadowInDark) {
  const AppDecorations light = decorations(AppStyle::material, Brightness::light);
  const BoxDecoration lightCard = light.card();
  EXPECT_EQ(lightCard.color, light.colorScheme().surface);
  EXPECT_EQ(lightCard.radius, AppShape::mdBorder);
  EXPECT_FALSE(lightCard.border);
  ASSERT_EQ(lightCard.shadows.size(), 1u);
  // The light shadow is black at 0.06; the dark card below uses 0.5 and adds an outline.
  EXPECT_EQ(lightCard.shadows[0], (BoxShadow{kBlack.withOpacity(0.06), 0, 1, 1, 0}));

  const AppDecorations dark = decorations(AppStyle::material, Brightness::dark);
  const BoxDecoration darkCard = dark.card();
  ASSERT_TRUE(darkCard.border);
  EXPECT_EQ(*darkCard.border, (BoxBorder{dark.colorScheme().outlineVariant.withOpacity(0.35), 1}));
  ASSERT_EQ(darkCard.shadows.size(), 1u);
  EXPECT_EQ(darkCard.shadows[0].color, kBlack.withOpacity(0.5));
}

// Negative offsets move a shadow up and left, positive ones down and right, so the pair reads as
// light falling from the top left.
TEST(AppDecorationsTest, NeumorphicShadowsPairASurfaceHighlightUpLeftWithADarkShadowDownRight) {
  const AppDecorations light = decorations(AppStyle::neumorphic, Brightness::light);
  const BoxDecoration card = light.card();
  EXPECT_FALSE(card.border);
  ASSERT_EQ(card.shadows.size(), 2u);
  // The highlight is white at 0.7 blended over the surface, which gives a solid colour instead of
  // a translucent one.
  EXPECT_EQ(card.shadows[0], (BoxShadow{kWhite.withOpacity(0.7).over(light.colorScheme().surface), -3, -3, 8, 0}));
  EXPECT_EQ(card.shadows[1], (BoxShadow{kBlack.withOpacity(0.12), 3, 3, 8, 0}));

  const AppDecorations dark = decorations(AppStyle::neumorphic, Brightness::dark);
  // The elevated card uses larger offsets than the plain one, and they differ within the pair: 5
  // for the highlight, 4 for the dark shadow.
  const auto strong = dark.cardElevated().shadows;
  ASSERT_EQ(strong.size(), 2u);
  EXPECT_EQ(strong[0], (BoxShadow{kWhite.withOpacity(0.14).over(Color{0xFF0A0A0A}), -5, -5, 14, 0}));
  // Follows from blending over an opaque colour: the 0.14 changes the shade but leaves no
  // transparency.
  EXPECT_EQ(strong[0].color.alpha(), 0xFF);
  EXPECT_EQ(strong[1], (BoxShadow{kBlack.withOpacity(0.62), 4, 4, 12, 0}));
  // A solid surface gets the smallest dark shadow of the three, offset by 2, while its highlight
  // keeps the card's offset of 3.
  const auto small = dark.solidSurface(kWhite).shadows;
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(small[0].offsetX, -3);
  EXPECT_EQ(small[1], (BoxShadow{kBlack.withOpacity(0.45), 2, 2, 4, 0}));
}

TEST(AppDecorationsTest, TintedSurfaceBorderDependsOnStyle) {
  const Color tint{0xFF3B82F6};
  // An alpha for the border is a request that each style answers in its own way. Material draws
  // the tint at 0.3, cupertino draws a border in dark only and takes the scheme's outline at 0.35
  // instead, and neumorphic relies on its two shadows.
  const TintedSurfaceOptions withBorder{.borderAlpha = 0.3};

  const BoxDecoration material = decorations(AppStyle::material, Brightness::light).tintedSurface(tint, withBorder);
  ASSERT_TRUE(material.border);
  EXPECT_EQ(material.border->color, tint.withOpacity(0.3));
  EXPECT_EQ(material.radius, AppShape::smBorder);
  // Without options even material draws no border, so the border above is due to borderAlpha
  // alone.
  EXPECT_FALSE(decorations(AppStyle::material, Brightness::light).tintedSurface(tint).border);

  EXPECT_FALSE(decorations(AppStyle::cupertino, Brightness::light).tintedSurface(tint, withBorder).border);
  const AppDecorations cupertinoDark = decorations(AppStyle::cupertino, Brightness::dark);
  const BoxDecoration cupertino = cupertinoDark.tintedSurface(tint, withBorder);
  ASSERT_TRUE(cupertino.border);
  EXPECT_EQ(cupertino.border->color, cupertinoDark.colorScheme().outlineVariant.withOpacity(0.35));

  const BoxDecoration neumorphic = decorations(AppStyle::neumorphic, Brightness::dark).tintedSurface(tint, withBorder);
  EXPECT_FALSE(neumorphic.border);
  EXPECT_EQ(neumorphic.shadows.size(), 2u);
  EXPECT_EQ(neumorphic.radius, AppShape::mdBorder);
}

TEST(AppDecorationsTest, DefaultsFillTintsAtATenthAndMakeCirclesOpaque) {
  const AppDecorations d = decorations(AppStyle::cupertino, Brightness::light);
  EXPECT_EQ(d.tintedSurface(Color{0xFF112233}).color, Color{0xFF112233}.withOpacity(0.1));
  // The circle replaces the tint's alpha, turning 0x40112233 into 0xFF112233, whereas the dot
  // below keeps 0x40.
  const BoxDecoration circle = d.coloredCircle(Color{0x40112233});
  EXPECT_TRUE(circle.circle);
  EXPECT_EQ(circle.color.argb, 0xFF112233u);
  EXPECT_EQ(d.coloredDot(Color{0x40112233}).color.argb, 0x40112233u);
  EXPECT_EQ(d.circleAccent().color, d.colorScheme().primary.withOpacity(0.12));
}

// The values are corner radii. The test unpacks them by position, so the order of the members
// here, in the binding and in the rows must stay the same.
struct RadiusCase {
  AppStyle style;
  double solidSurface, chipNeutral, listTile;
};

class DecorationRadii : public testing::TestWithParam<RadiusCase> {};

TEST_P(DecorationRadii, FollowTheStyle) {
  const auto& [style, solid, chip, tile] = GetParam();
  const AppDecorations d = decorations(style, Brightness::light);
  EXPECT_EQ(d.solidSurface(kWhite).radius, BorderRadius::circular(solid)) << appStyleName(style);
  // A radius passed by the caller wins over the style's own, in every style.
  EXPECT_EQ(d.solidSurface(kWhite, AppShape::xlBorder).radius, AppShape::xlBorder) << appStyleName(style);
  EXPECT_EQ(d.chipNeutral().radius, BorderRadius::circular(chip)) << appStyleName(style);
  EXPECT_EQ(d.listTile().radius, BorderRadius::circular(tile)) << appStyleName(style);
}

INSTANTIATE_TEST_SUITE_P(Styles, DecorationRadii,
                         testing::Values(RadiusCase{AppStyle::material, 4, 8, 8},
                                         RadiusCase{AppStyle::cupertino, 8, 12, 12},
                                         RadiusCase{AppStyle::neumorphic, 8, 8, 12}),
                         [](const testing::TestParamInfo<RadiusCase>& info) {
                           // GoogleTest builds the test name from this text, so it must be unique
                           // per row and hold only letters, digits and underscores.
                           return std::string(appStyleName(info.param.style));
                         });

// Nothing is blended: below 0.5 the result is the first set of decorations, from 0.5 on the
// second, with style and brightness switching together.
TEST(AppDecorationsTest, InterpolationSwitchesToTheOtherAtTheMidpoint) {
  const AppDecorations a = decorations(AppStyle::material, Brightness::light);
  const AppDecorations b = decorations(AppStyle::neumorphic, Brightness::dark);
  EXPECT_EQ(a.lerp(b, 0.49).style(), AppStyle::material);
  EXPECT_EQ(a.lerp(b, 0.5).style(), AppStyle::neumorphic);
  EXPECT_EQ(a.lerp(b, 0.5).brightness(), Brightness::dark);
  // AppShapes is another kind of theme extension, so there is nothing to switch to and the first
  // decorations stay, even at 1.0.
  EXPECT_EQ(a.lerp(AppShapes::defaults(), 1.0).style(), AppStyle::material);
}

}  // namespace
}  // namespace tessarel::app_decorations_test
