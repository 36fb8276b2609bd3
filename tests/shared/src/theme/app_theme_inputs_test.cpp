/*
 * Turns stored appearance preferences and a brightness into theme inputs, then builds the theme
 * sheet from them to see the card margin. One table drives the seed, style, font scale and density
 * together.
 */
#include "shared/src/theme/app_theme_inputs.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_ui_preferences.h"

namespace tessarel::app_theme_inputs_test {
namespace {

TEST(AppThemeInputsTest, WithoutPreferencesTheBuildersDefaultsStandAndNoCardMarginChanges) {
  const ThemeInputs inputs = appThemeInputs(nullptr, Brightness::dark);
  // Null preferences are valid input: the optional values stay empty, the scale is 1.0 and the
  // brightness passes through.
  EXPECT_EQ(inputs, (ThemeInputs{std::nullopt, std::nullopt, 1.0, std::nullopt, Brightness::dark}));
}

TEST(AppThemeInputsTest, ThePreferencesGiveTheSeedsTheStyleTheFontScaleAndTheCardMargin) {
  struct Case {
    const char* name;
    double fontSize;
    bool compact;
    bool useGradient;
    bool gradientSet;
    Color seed;
    double scale;
  };
  const Color accent{0xFF3F51B5};
  const Color firstStop{0xFFFF7043};
  // The scale is the font size divided by 16, so 20 gives 1.25 and 12 gives 0.75. Both are exact
  // in binary, which lets the check below use plain equality.
  const Case cases[] = {
      {"a font size of 20", 20, false, false, false, accent, 1.25},
      {"the default size, compact", 16, true, false, false, accent, 1.0},
      {"a gradient on", 16, false, true, true, firstStop, 1.0},
      {"a gradient on without a configuration", 12, false, true, false, accent, 0.75},
      {"a configuration with the gradient off", 16, false, false, true, accent, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppUIPreferences preferences;
    preferences.accentColor = accent;
    preferences.appStyle = AppStyle::material;
    preferences.fontSize = c.fontSize;
    preferences.compactMode = c.compact;
    preferences.useGradient = c.useGradient;
    // The first stop becomes the seed only when the switch is on and a configuration exists;
    // either one alone leaves the accent as seed.
    if (c.gradientSet) preferences.gradientConfig = GradientConfig{.colors = {firstStop, Color{0xFF5C6BC0}}};
    const ThemeInputs inputs = appThemeInputs(&preferences, Brightness::light);
    EXPECT_EQ(inputs.accent, c.seed);
    // The chrome accent stays the chosen accent even when a gradient supplies the seed.
    EXPECT_EQ(inputs.chromeAccent, accent);
    EXPECT_EQ(inputs.style, AppStyle::material);
    EXPECT_EQ(inputs.fontSizeFactor, c.scale);
    EXPECT_EQ(inputs.compact, c.compact);
    EXPECT_EQ(buildThemeSheet(inputs).theme.cardTheme.margin, EdgeInsets::all(c.compact ? 4 : 8));
  }
}

TEST(AppThemeInputsTest, OnlyTheSystemModeFollowsTheDesktop) {
  // The desktop value is the opposite of the fixed mode, so a result that merely echoed it would
  // fail.
  EXPECT_EQ(brightnessOf(ThemeMode::light, Brightness::dark), Brightness::light);
  EXPECT_EQ(brightnessOf(ThemeMode::dark, Brightness::light), Brightness::dark);
  EXPECT_EQ(brightnessOf(ThemeMode::system, Brightness::dark), Brightness::dark);
  EXPECT_EQ(brightnessOf(ThemeMode::system, Brightness::light), Brightness::light);
}

}  // namespace
}  // namespace tessarel::app_theme_inputs_test
