/*
 * Builds complete themes from an accent, a style, a brightness and a font factor, and reads back
 * the component themes. Most expectations compare a component with a role of the same theme's own
 * colour scheme, so they test the wiring between the two. Literal colours appear where a value
 * must not follow the accent or must be pinned. The style decides shapes, borders, dividers and
 * card colours, and the brightness changes some of those choices again.
 */
#include "shared/src/theme/app_theme.h"

#include <gtest/gtest.h>

namespace tessarel::app_theme_test {
namespace {

// Fixes the font factor at 1.0 and leaves the accent empty by default, so a test names only what
// it varies.
ThemeData theme(AppStyle style, bool dark, std::optional<Color> accent = std::nullopt) {
  return AppTheme::getTheme(accent, style, dark, 1.0);
}

TEST(AppThemeTest, WithoutAccentOrStyleGivesTheCupertinoThemeOfTheDefaultSeed) {
  const ThemeData t = AppTheme::getTheme(std::nullopt, std::nullopt, false, 1.0);
  EXPECT_EQ(t.style, AppStyle::cupertino);
  EXPECT_EQ(t.brightness, Brightness::light);
  EXPECT_EQ(t.colorScheme.primary, ColorScheme::tonalSpot(Color{0xFF39BF97}, Brightness::light).primary);
  // The line above takes both sides from the same scheme generator; this literal also catches a
  // change in the generator itself.
  EXPECT_EQ(t.colorScheme.primary.argb, 0xFF186B53u);
}

// The theme replaces these two generated roles with fixed colours. Black is among the accents
// because it has no hue of its own, and the result must still be the same.
TEST(AppThemeTest, SurfaceAndHighestContainerAreFixedWhateverTheAccent) {
  for (std::uint32_t accent : {0xFF39BF97u, 0xFFE91E63u, 0xFF000000u}) {
    const ThemeData light = theme(AppStyle::material, false, Color{accent});
    EXPECT_EQ(light.colorScheme.surface.argb, 0xFFFFFFFFu);
    EXPECT_EQ(light.colorScheme.surfaceContainerHighest.argb, 0xFFF3F4F6u);
    const ThemeData dark = theme(AppStyle::material, true, Color{accent});
    EXPECT_EQ(dark.colorScheme.surface.argb, 0xFF0A0A0Au);
    EXPECT_EQ(dark.colorScheme.surfaceContainerHighest.argb, 0xFF262626u);
  }
}

TEST(AppThemeTest, FontSizeFactorScalesEveryTextStyleButNotTheMonospacedOne) {
  const ThemeData t = AppTheme::getTheme(std::nullopt, AppStyle::material, false, 1.25);
  // The factor multiplies the base sizes: 14 * 1.25 = 17.5 here, 11 * 1.25 = 13.75 for the small
  // label and 32 * 1.25 = 40 for the large headline.
  EXPECT_DOUBLE_EQ(t.textTheme.bodyMedium.fontSize, 17.5);
  EXPECT_DOUBLE_EQ(t.textTheme.labelSmall.fontSize, 13.75);
  EXPECT_DOUBLE_EQ(t.primaryTextTheme.headlineLarge.fontSize, 40);
  EXPECT_EQ(t.textTheme.bodyMedium.color, t.colorScheme.onSurface);
  // The primary text theme is meant for text on the primary colour, so it takes onPrimary where
  // the ordinary one takes onSurface.
  EXPECT_EQ(t.primaryTextTheme.bodyMedium.color, t.colorScheme.onPrimary);
  // The monospaced style takes its size as given and receives no factor. It carries no colour, so
  // whoever uses it has to supply one.
  const TextStyle mono = AppTheme::monoStyle(13);
  EXPECT_DOUBLE_EQ(mono.fontSize, 13);
  EXPECT_EQ(mono.fontFamily, "monospace");
  // The tnum feature gives digits equal widths, so columns of numbers line up.
  EXPECT_EQ(mono.fontFeatures, (std::vector<FontFeature>{{"tnum", 1}}));
  EXPECT_FALSE(mono.color);
}

TEST(AppThemeTest, CupertinoTextHasTheFallbackFontsAndTighterHeadlines) {
  const ThemeData c = theme(AppStyle::cupertino, false);
  EXPECT_EQ(c.textTheme.bodySmall.fontFamilyFallback,
            (std::vector<std::string>{"SF Pro Text", "-apple-system", "BlinkMacSystemFont", "Helvetica Neue"}));
  EXPECT_EQ(c.textTheme.headlineLarge.letterSpacing, -0.6);
  EXPECT_EQ(c.primaryTextTheme.titleLarge.letterSpacing, -0.3);
  // An empty spacing differs from zero: this style sets none at all, so only the larger sizes
  // above are tightened.
  EXPECT_EQ(c.textTheme.titleMedium.letterSpacing, std::nullopt);
  const ThemeData m = theme(AppStyle::material, false);
  EXPECT_TRUE(m.textTheme.bodySmall.fontFamilyFallback.empty());
  // Material tightens its headlines too, but less: -0.5 against -0.6 for the same large headline.
  EXPECT_EQ(m.textTheme.headlineLarge.letterSpacing, -0.5);
  EXPECT_EQ(m.textTheme.headlineMedium.letterSpacing, -0.3);
}

TEST(AppThemeTest, CupertinoScreenBackgroundIsLowestContainerInLightAndSurfaceInDark) {
  const ThemeData light = theme(AppStyle::cupertino, false);
  // In light mode the screen uses a different role from the surface, which cupertino cards are
  // painted with; in dark mode both the screen and the canvas use the surface itself.
  EXPECT_EQ(light.scaffoldBackgroundColor, light.colorScheme.surfaceContainerLowest);
  const ThemeData dark = theme(AppStyle::cupertino, true);
  EXPECT_EQ(dark.scaffoldBackgroundColor, dark.colorScheme.surface);
  EXPECT_EQ(dark.canvasColor, dark.colorScheme.surface);
}

TEST(AppThemeTest, DividersAreTransparentForNeumorphicAndHairlinesForCupertino) {
  const ThemeData n = theme(AppStyle::neumorphic, false);
  // The neumorphic divider is switched off twice, by a transparent colour and by zero thickness,
  // so it neither shows nor takes up a line's height.
  EXPECT_EQ(n.dividerTheme.color, kTransparent);
  EXPECT_EQ(n.dividerTheme.thickness, 0);
  EXPECT_EQ(n.cardTheme.shadowColor, kTransparent);
  const ThemeData c = theme(AppStyle::cupertino, false);
  // The hairline is the outline role at 18 percent opacity, half a unit thick, while material
  // draws a full unit of outlineVariant without fading it.
  EXPECT_EQ(c.dividerTheme.color, c.colorScheme.outline.withOpacity(0.18));
  EXPECT_EQ(c.dividerTheme.thickness, 0.5);
  const ThemeData m = theme(AppStyle::material, true);
  EXPECT_EQ(m.dividerTheme.color, m.colorScheme.outlineVariant);
  EXPECT_EQ(m.dividerTheme.thickness, 1);
}

// One row per style. The last flag tells whether an enabled input field has a border line; the
// other two choose between the pill and the small radius.
struct ShapeCase {
  AppStyle style;
  bool pillButtons, pillChips, outlinedInputs;
};

class StyleShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(StyleShapes, ButtonsArePillsOnlyUnderCupertinoAndChipsUnderCupertinoAndNeumorphic) {
  const auto& [style, pillButtons, pillChips, outlinedInputs] = GetParam();
  const ThemeData t = theme(style, false);
  // The pointers refer to members of the local theme, so the list must not outlive it. One loop
  // holds the four button kinds to the same shape.
  for (const ButtonThemeData* b :
       {&t.elevatedButtonTheme, &t.filledButtonTheme, &t.outlinedButtonTheme, &t.textButtonTheme}) {
    EXPECT_EQ(b->shape, pillButtons ? AppShape::pillBorder : AppShape::smBorder) << appStyleName(style);
  }
  EXPECT_EQ(t.chipTheme.shape, pillChips ? AppShape::pillBorder : AppShape::smBorder) << appStyleName(style);
  EXPECT_EQ(t.inputDecorationTheme.enabledBorder.line.has_value(), outlinedInputs) << appStyleName(style);
}

// Neumorphic is the row that separates the two shape rules: its chips are pills while its buttons
// keep the small radius.
INSTANTIATE_TEST_SUITE_P(Styles, StyleShapes,
                         testing::Values(ShapeCase{AppStyle::material, false, false, true},
                                         ShapeCase{AppStyle::cupertino, true, true, false},
                                         ShapeCase{AppStyle::neumorphic, false, true, false}),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                           // GoogleTest needs suffixes that are unique and made of letters, digits
                           // or underscores, so a style's name has to stay within that set.
                           return std::string(appStyleName(info.param.style));
                         });

TEST(AppThemeTest, DropdownFieldKeepsItsOutlineUnderNeumorphicWhileInputsLoseTheirs) {
  const ThemeData n = theme(AppStyle::neumorphic, false);
  // The line is optional, so this must stop the test before the next check dereferences it.
  ASSERT_TRUE(n.dropdownMenuTheme.fieldBorder.line);
  EXPECT_EQ(n.dropdownMenuTheme.fieldBorder.line->color, n.colorScheme.outlineVariant);
  EXPECT_EQ(n.dropdownMenuTheme.fieldBorder.radius, AppShape::smBorder);
  // Dropdown and input borders are set separately: neumorphic drops the line only for inputs,
  // whereas cupertino has none on the dropdown either.
  EXPECT_FALSE(n.inputDecorationTheme.enabledBorder.line);
  EXPECT_FALSE(theme(AppStyle::cupertino, false).dropdownMenuTheme.fieldBorder.line);
}

TEST(AppThemeTest, CardThemeVariesByStyleAndBrightness) {
  const ThemeData nd = theme(AppStyle::neumorphic, true);
  // In dark mode the neumorphic card sits on a higher container tone than the material one, which
  // uses surfaceContainerLow.
  EXPECT_EQ(nd.cardTheme.color, nd.colorScheme.surfaceContainerHigh);
  const ThemeData md = theme(AppStyle::material, true);
  EXPECT_EQ(md.cardTheme.color, md.colorScheme.surfaceContainerLow);
  EXPECT_EQ(md.cardTheme.shadowColor, md.colorScheme.shadow.withOpacity(0.1));
  const ThemeData cl = theme(AppStyle::cupertino, false);
  EXPECT_EQ(cl.cardTheme.color, cl.colorScheme.surface);
  EXPECT_EQ(cl.cardTheme.elevation, 0);
  EXPECT_EQ(cl.cardTheme.shape, AppShape::lgBorder);
  EXPECT_EQ(cl.cardTheme.margin, EdgeInsets::all(4));
}

TEST(AppThemeTest, AttachesAllFiveExtensionsForTheThemesSchemeStyleAndBrightness) {
  const ThemeData t = theme(AppStyle::neumorphic, true, Color{0xFF3F51B5});
  // Each extension is optional; without this stop a missing one would be dereferenced below.
  ASSERT_TRUE(t.shapes && t.elevations && t.agentUiColorsExtension && t.semanticColorsExtension && t.decorations);
  EXPECT_EQ(t.shapes->lg, AppShape::lgBorder);
  EXPECT_EQ(t.elevations->level3, 6);
  EXPECT_EQ(t.agentUiColorsExtension->colors, AppAgentUiColors::fromColorScheme(t.colorScheme));
  // The theme was asked for dark, so the semantic palette has to be the dark one; nothing else
  // passes the brightness to it.
  EXPECT_EQ(t.semanticColorsExtension->colors, AppSemanticColors::dark());
  EXPECT_EQ(t.decorations->style(), AppStyle::neumorphic);
  // This is the fixed dark surface, which shows that the decorations receive the scheme after its
  // surface roles were replaced.
  EXPECT_EQ(t.decorations->colorScheme().surface.argb, 0xFF0A0A0Au);
}

}  // namespace
}  // namespace tessarel::app_theme_test
