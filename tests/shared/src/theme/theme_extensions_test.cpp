/*
 * Covers the style names, the semantic and agent palettes, the shape and elevation tokens, and the
 * way a theme hands them out. The extensions share one interpolation rule: they blend with their
 * own kind and return themselves unchanged for another kind. The accessors read an extension from
 * the theme when it is there and otherwise use a fallback. The last test removes three extensions
 * from a finished theme to reach those fallbacks.
 */
#include <gtest/gtest.h>

#include "shared/src/theme/app_agent_ui_colors.h"
#include "shared/src/theme/app_elevations.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/app_style.h"
#include "shared/src/theme/app_theme.h"

namespace tessarel::theme_extensions_test {
namespace {

TEST(AppStyleTest, StylesTravelByNameAndUnknownNamesReadAsNone) {
  for (AppStyle style : {AppStyle::material, AppStyle::cupertino, AppStyle::neumorphic}) {
    // The name is the form that can be read back. A label can differ from it, as "Crystal" does
    // for cupertino.
    EXPECT_EQ(appStyleFromName(appStyleName(style)), style);
  }
  EXPECT_EQ(appStyleName(AppStyle::neumorphic), "neumorphic");
  EXPECT_EQ(appStyleText(AppStyle::material), "AppStyle.material");
  EXPECT_EQ(appStyleLabel(AppStyle::cupertino), "Crystal");
  // Names are case-sensitive, and an unknown one gives an empty result, so the caller chooses the
  // default.
  EXPECT_EQ(appStyleFromName("Material"), std::nullopt);
  EXPECT_EQ(kDefaultAppStyle, AppStyle::cupertino);
}

TEST(SemanticColorsTest, LightPaletteIsTheTableAndChartsFollowTheirOrder) {
  const AppSemanticColors light = AppSemanticColors::forBrightness(Brightness::light);
  EXPECT_EQ(light, AppSemanticColors::light());
  EXPECT_EQ(light.typeProjectManagement.argb, 0xFF607D8Bu);
  const auto chart = light.chartCategorical();
  // The order is part of the contract: a chart that picks colours by position would change its
  // look if two entries were swapped.
  const std::uint32_t expected[] = {0xFF3B82F6, 0xFF8B5CF6, 0xFF10B981, 0xFFF59E0B,
                                    0xFF06B6D4, 0xFFEF4444, 0xFF6B7280, 0xFF3F51B5};
  for (size_t i = 0; i < chart.size(); ++i) EXPECT_EQ(chart[i].argb, expected[i]) << i;
}

TEST(SemanticColorsTest, DarkPaletteLightensEveryFieldAndKeepsTheChartCyan) {
  const AppSemanticColors dark = AppSemanticColors::forBrightness(Brightness::dark);
  // Dark values come from raising the lightness of the light ones: typeProjectManagement goes from
  // 0xFF607D8B to 0xFF8AA2AE. Checking field by field catches one that was left out of the
  // conversion.
  const std::pair<Color, std::uint32_t> cases[] = {
      {dark.amber, 0xFFF8BB54},        {dark.blue, 0xFF84B1F9},
      {dark.violet, 0xFFBFA4FA},       {dark.emerald, 0xFF29ECAC},
      {dark.red, 0xFFF58A8A},          {dark.gray, 0xFF9399A5},
      {dark.indigo, 0xFFA9ABF7},       {dark.orange, 0xFFFBA061},
      {dark.severityHigh, 0xFFF58A8A}, {dark.typeBasic, 0xFFEA8F0A},
      {dark.typeDamage, 0xFFFF916F},   {dark.typeGeneralWork, 0xFF00E3CD},
      {dark.typeTender, 0xFF7280CE},   {dark.typeProjectManagement, 0xFF8AA2AE},
  };
  for (const auto& [color, expected] : cases) EXPECT_EQ(color.argb, expected) << std::hex << expected;
  // Index 4 is the exception: the cyan there is the same value as in the light chart.
  EXPECT_EQ(dark.chartCategorical()[4].argb, 0xFF06B6D4u);
}

TEST(ThemeExtensionsTest, InterpolationGivesTheReceiverAtZeroTheOtherAtOneAndIgnoresOtherKinds) {
  const auto light = AppSemanticColorsExtension::forBrightness(Brightness::light);
  const auto dark = AppSemanticColorsExtension::forBrightness(Brightness::dark);
  EXPECT_EQ(light.lerp(dark, 0).colors, light.colors);
  EXPECT_EQ(light.lerp(dark, 1).colors, dark.colors);
  // Shapes are another kind of extension, so even at 1 the receiver's own colours come back.
  EXPECT_EQ(light.lerp(AppShapes::defaults(), 1).colors, light.colors);

  const auto agentLight = AppAgentUiColorsExtension::fromColorScheme(ColorScheme::tonalSpot(kWhite, Brightness::light));
  const auto agentDark = AppAgentUiColorsExtension::fromColorScheme(ColorScheme::tonalSpot(kWhite, Brightness::dark));
  EXPECT_EQ(agentLight.lerp(agentDark, 1).colors, agentDark.colors);
  EXPECT_EQ(agentLight.lerp(light, 1).colors, agentLight.colors);

  const AppShapes shapes = AppShapes::defaults();
  // Each radius is twice the default, from 4 to 8 up to 999 to 1998, so a half-way blend is one
  // and a half times the default.
  const AppShapes doubled(BorderRadius::circular(8), BorderRadius::circular(16), BorderRadius::circular(24),
                          BorderRadius::circular(32), BorderRadius::circular(48), BorderRadius::circular(1998));
  // The medium radius runs from 12 to 24, which gives 18 half-way.
  EXPECT_EQ(shapes.lerp(doubled, 0.5).md, BorderRadius::circular(18));
  EXPECT_EQ(shapes.lerp(light, 0.5).md, AppShape::mdBorder);

  const AppElevations elevations = AppElevations::defaults();
  const AppElevations flat(0, 0, 0, 0, 0, 0);
  // A quarter of the way from 12 to 0 leaves 9, while the mismatched kind below leaves the full
  // 12.
  EXPECT_DOUBLE_EQ(elevations.lerp(flat, 0.25).level5, 9.0);
  EXPECT_DOUBLE_EQ(elevations.lerp(shapes, 0.25).level5, 12.0);
}

TEST(ShapeTokensTest, RadiiAndDefaultRecordsHoldTheirValues) {
  EXPECT_EQ(AppShape::xsBorder.topLeft, 4);
  EXPECT_EQ(AppShape::xlRounded, BorderRadius::circular(24));
  EXPECT_EQ(AppShape::pillBorder.bottomRight, 999);
  const AppShapes shapes = AppShapes::defaults();
  EXPECT_EQ(shapes.sm, AppShape::smBorder);
  EXPECT_EQ(shapes.pill, AppShape::pillBorder);
  const AppElevations e = AppElevations::defaults();
  // Comparing arrays checks the six levels in one step, including their order.
  EXPECT_EQ((std::array{e.level0, e.level1, e.level2, e.level3, e.level4, e.level5}),
            (std::array{0.0, 1.0, 3.0, 6.0, 8.0, 12.0}));
}

TEST(AgentUiColorsTest, ColumnFollowsTheSchemeBrightnessAndRolesComeFromTheScheme) {
  const ColorScheme darkScheme = ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::dark);
  const AppAgentUiColors dark = AppAgentUiColors::fromColorScheme(darkScheme);
  // These colours are fixed for dark mode and don't derive from the seed. Backgrounds and borders
  // reuse a text or status colour at low opacity, so the pairs have to change together.
  const std::pair<Color, Color> fixed[] = {
      {dark.toolRunning, Color{0xFFFBBF24}},
      {dark.toolDone, Color{0xFF34D399}},
      {dark.toolBlocked, Color{0xFFF59E0B}},
      {dark.codePreviewBackground, Color{0xFF151515}},
      {dark.inlineCodeText, Color{0xFFFBBF24}},
      {dark.inlineCodeBackground, Color{0xFFFBBF24}.withOpacity(0.1)},
      {dark.codeBlockBackground, Color{0xFF171717}},
      {dark.diffAddedText, Color{0xFF34D399}},
      {dark.diffAddedBackground, Color{0xFF34D399}.withOpacity(0.12)},
      {dark.diffRemovedText, Color{0xFFF87171}},
      {dark.diffRemovedBackground, Color{0xFFF87171}.withOpacity(0.12)},
      {dark.diffMetaText, Color{0xFF60A5FA}},
      {dark.warningBackground, Color{0xFFFBBF24}.withOpacity(0.16)},
      {dark.warningBorder, Color{0xFFFBBF24}.withOpacity(0.45)},
  };
  for (const auto& [actual, expected] : fixed) EXPECT_EQ(actual.argb, expected.argb) << std::hex << expected.argb;
  // Unlike the table above, these follow the scheme, so another seed can change them.
  EXPECT_EQ(dark.toolFailed, darkScheme.error);
  EXPECT_EQ(dark.timelineMuted, darkScheme.onSurfaceVariant.withOpacity(0.72));

  const ColorScheme lightScheme = ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::light);
  // No brightness is passed in; the light column is chosen from the brightness stored in the
  // scheme.
  const AppAgentUiColors light = AppAgentUiColors::fromColorScheme(lightScheme);
  EXPECT_EQ(light.codeBlockBackground.argb, 0xFFF8FAFCu);
  EXPECT_EQ(light.diffAddedBackground, Color{0xFF10B981}.withOpacity(0.12));
  EXPECT_EQ(light.codeBlockBorder, lightScheme.outlineVariant);
}

TEST(ThemeAccessorsTest, ThemesWithoutExtensionsFallBackToLightPaletteSchemeColoursAndCupertino) {
  // The theme is dark and material on purpose, so that each fallback can be told apart from what
  // the theme itself would give.
  ThemeData bare = AppTheme::getTheme(std::nullopt, AppStyle::material, true, 1.0);
  bare.semanticColorsExtension.reset();
  bare.agentUiColorsExtension.reset();
  bare.decorations.reset();
  // The semantic fallback is the light palette even though this theme is dark.
  EXPECT_EQ(semanticColors(bare), AppSemanticColors::light());
  // The agent colours are worked out from the theme's own scheme instead, so they still come out
  // dark.
  EXPECT_EQ(agentUiColors(bare).codeBlockBackground.argb, 0xFF171717u);
  const AppDecorations fallback = dec(bare);
  // The style falls back to cupertino, not to the material style of the theme, but the brightness
  // is still taken from the theme.
  EXPECT_EQ(fallback.style(), AppStyle::cupertino);
  EXPECT_EQ(fallback.brightness(), Brightness::dark);

  const ThemeData full = AppTheme::getTheme(std::nullopt, AppStyle::material, true, 1.0);
  // With the extensions in place the same theme gives the dark palette and the material
  // decorations.
  EXPECT_EQ(semanticColors(full), AppSemanticColors::dark());
  EXPECT_EQ(dec(full).style(), AppStyle::material);
}

}  // namespace
}  // namespace tessarel::theme_extensions_test
