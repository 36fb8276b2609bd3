/*
 * Covers colour arithmetic: lightening, replacing alpha, interpolation, compositing, header
 * gradients and CSS text. The expected values are mostly exact ARGB words, so they also fix how
 * each operation rounds to eight bits.
 */
#include "shared/src/theme/color.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_theme.h"

namespace tessarel::color_test {
namespace {

struct LightenCase {
  std::uint32_t input;
  std::uint32_t expected;
};

class LighteningRule : public testing::TestWithParam<LightenCase> {};

TEST_P(LighteningRule, RaisesHslLightnessByFifteenHundredthsRoundingHalvesUp) {
  // Teal 0xFF009688 shows the rounding: its lightness 0.2941 rises to 0.4441, which puts the green
  // channel at 226.5, and that must become 227, or E3.
  EXPECT_EQ(AppSemanticColors::lighten(Color{GetParam().input}).argb, GetParam().expected)
      << std::hex << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Palette, LighteningRule,
                         testing::Values(LightenCase{0xFF009688, 0xFF00E3CD}, LightenCase{0xFFF59E0B, 0xFFF8BB54},
                                         LightenCase{0xFF3B82F6, 0xFF84B1F9}, LightenCase{0xFFA16207, 0xFFEA8F0A},
                                         LightenCase{0xFF607D8B, 0xFF8AA2AE},
                                         // Lightness above 0.85 ends at white, alpha kept.
                                         LightenCase{0xFFF0F0F0, 0xFFFFFFFF}, LightenCase{0x80F5F5FF, 0x80FFFFFF}),
                         [](const testing::TestParamInfo<LightenCase>& info) {
                           // Sixteen bytes are ample for the x, eight digits and the terminator.
                           // The full ARGB value keeps the test names unique.
                           char name[16];
                           std::snprintf(name, sizeof name, "x%08X", info.param.input);
                           return std::string(name);
                         });

TEST(ColorTest, AFractionReplacesTheAlphaInsteadOfMultiplyingIt) {
  // Multiplying would halve 0x80 to 0x40; replacing gives 127.5, rounded up to 0x80.
  EXPECT_EQ(Color{0x80112233}.withOpacity(0.5).argb, 0x80112233u);
  EXPECT_EQ(Color{0x10112233}.withOpacity(1.0).argb, 0xFF112233u);
  EXPECT_EQ(Color{0xFF112233}.withOpacity(0.0).argb, 0x00112233u);
}

TEST(ColorTest, InterpolationGivesTheEndsAtZeroAndOne) {
  const Color a{0xFF000000}, b{0x00FF8040};
  EXPECT_EQ(a.lerp(b, 0).argb, a.argb);
  EXPECT_EQ(a.lerp(b, 1).argb, b.argb);
  // Alpha is interpolated like the other channels: FF to 00 gives 80 at the midpoint, and 00 to 80
  // gives 40.
  EXPECT_EQ(a.lerp(b, 0.5).argb, 0x80804020u);
}

TEST(ColorTest, WhiteAtAnAlphaOverAnOpaqueSurfaceIsOpaque) {
  // The backdrop is opaque, so the blend must be too, whatever the alpha on top.
  EXPECT_EQ(kWhite.withOpacity(0.7).over(Color{0xFF0A0A0A}).alpha(), 0xFF);
  EXPECT_EQ(kWhite.withOpacity(1.0).over(Color{0xFF0A0A0A}).argb, 0xFFFFFFFFu);
  EXPECT_EQ(kWhite.withOpacity(0.0).over(Color{0xFF0A0A0A}).argb, 0xFF0A0A0Au);
}

TEST(ColorTest, HeaderGradientOfLightnessHalfHasLightnessPointThreeThenPointFour) {
  const Color mid = HslColor{200, 0.6, 0.5, 1}.toColor();
  const auto gradient = AppTheme::getHeaderGradientFromColor(mid);
  // Half an eight-bit step is about 0.002 in lightness, so 0.003 allows for rounding and little
  // more.
  EXPECT_NEAR(HslColor::fromColor(gradient[0]).lightness, 0.3, 0.003);
  EXPECT_NEAR(HslColor::fromColor(gradient[1]).lightness, 0.4, 0.003);
  // A grey has no saturation, so the darker stop must stay grey: 0x4D is 77, a lightness of 0.302.
  EXPECT_EQ(AppTheme::getHeaderGradientFromColor(Color{0xFF808080})[0].argb, 0xFF4D4D4Du);
}

TEST(ColorTest, CssTextIsHexWhenOpaqueAndRgbaOtherwise) {
  EXPECT_EQ(Color{0xFF0A0B0C}.css(), "#0A0B0C");
  EXPECT_EQ(Color{0x00000000}.css(), "rgba(0,0,0,0)");
  // The text shows the stored alpha, not the fraction asked for: 0.5 is kept as 128, and 128 / 255
  // prints as 0.502.
  EXPECT_EQ(kBlack.withOpacity(0.5).css(), "rgba(0,0,0,0.502)");
}

}  // namespace
}  // namespace tessarel::color_test
