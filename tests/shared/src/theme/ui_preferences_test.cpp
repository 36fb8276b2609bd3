/*
 * Checks the two preference records on their own, without a store or a controller: defaults, JSON
 * in both directions, copying, the choice of gradient and the diagnostic text. Reading is strict
 * about types but lenient about names and gaps: a missing key or an unknown name gives a default,
 * while a value of the wrong type makes the whole read throw. What toJson writes must read back
 * through fromJson as an equal record.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/ui_preferences_base.h"

namespace tessarel::ui_preferences_test {
namespace {

TEST(UIPreferencesRecordTest, AnEmptyObjectGivesTheApplicationDefaultsButTheBaseAccentForTheHub) {
  const AppUIPreferences app = AppUIPreferences::fromJson(Json::object());
  EXPECT_EQ(app, AppUIPreferences{});
  EXPECT_EQ(app.accentColor, Color{0xFF39BF97});
  EXPECT_EQ(app.themeMode, ThemeMode::system);
  EXPECT_FALSE(app.useGradient);
  EXPECT_FALSE(app.gradientConfig.has_value());
  EXPECT_EQ(app.appStyle, AppStyle::cupertino);
  EXPECT_EQ(app.fontSize, 16.0);
  EXPECT_EQ(app.defaultView, "dashboard");
  EXPECT_EQ(app.personaTheme, "teal");
  EXPECT_TRUE(app.enableKeyboardShortcuts);
  EXPECT_TRUE(app.autoHideSidebar);
  EXPECT_FALSE(app.compactMode || app.showSidebarIconsOnly || app.highContrastMode || app.reduceMotion);

  const UIPreferencesBase hub = UIPreferencesBase::fromJson(Json::object());
  // The one default that differs between the records: the base falls back to 0xFF009688, the
  // application to 0xFF39BF97.
  EXPECT_EQ(hub.accentColor, Color{0xFF009688});
  EXPECT_FALSE(hub.useGradient);
}

// Shared by two loops that each check one column: the first compares only the mode, the second
// only the style.
struct NameCase {
  const char* text;
  ThemeMode mode;
  AppStyle style;
};

TEST(UIPreferencesRecordTest, ModeAndStyleNamesAreMatchedExactlyWithAppleAsCupertino) {
  for (const NameCase& c : {NameCase{"dark", ThemeMode::dark, AppStyle::cupertino},
                            NameCase{"DARK", ThemeMode::system, AppStyle::cupertino},
                            NameCase{"light", ThemeMode::light, AppStyle::cupertino}}) {
    EXPECT_EQ(AppUIPreferences::fromJson(Json{{"themeMode", c.text}}).themeMode, c.mode) << c.text;
  }
  for (const NameCase& c : {NameCase{"apple", ThemeMode::system, AppStyle::cupertino},
                            NameCase{"Material", ThemeMode::system, AppStyle::cupertino},
                            NameCase{"material", ThemeMode::system, AppStyle::material},
                            NameCase{"neumorphic", ThemeMode::system, AppStyle::neumorphic}}) {
    EXPECT_EQ(AppUIPreferences::fromJson(Json{{"appStyle", c.text}}).appStyle, c.style) << c.text;
  }
}

TEST(UIPreferencesRecordTest, WritesFifteenOrSixKeysInOrderAndReadsBackEqual) {
  AppUIPreferences app;
  app.gradientConfig = GradientPresets::oceanBreeze();
  app.preferSpeechInput = true;
  const Json appJson = app.toJson();
  ASSERT_EQ(appJson.size(), AppUIPreferences::kJsonKeyCount);
  EXPECT_EQ(appJson.begin().key(), "accentColor");
  // Position 1 is right after the opening brace, so the accent is the first key in the text itself
  // and is written as a plain number, not as a string.
  EXPECT_EQ(appJson.dump().find(R"("accentColor":4281974679)"), 1u);
  std::vector<std::string> keys;
  for (const auto& item : appJson.items()) keys.push_back(item.key());
  // The order is compared as a list, so moving a key fails the test even if the content stays the
  // same.
  EXPECT_EQ(keys, (std::vector<std::string>{"accentColor", "themeMode", "useGradient", "gradientConfig",
                                            "preferSpeechInput", "appStyle", "compactMode", "showSidebarIconsOnly",
                                            "autoHideSidebar", "defaultView", "fontSize", "highContrastMode",
                                            "reduceMotion", "enableKeyboardShortcuts", "personaTheme"}));
  EXPECT_EQ(AppUIPreferences::fromJson(appJson), app);
  // Equal records must have equal hashes, or lookups in hashed containers would miss them.
  EXPECT_EQ(AppUIPreferences::fromJson(appJson).hash(), app.hash());

  const UIPreferencesBase hub;
  const Json hubJson = hub.toJson();
  EXPECT_EQ(hubJson.size(), UIPreferencesBase::kJsonKeyCount);
  // Unset fields are written as null, not left out, which keeps the number of keys constant.
  EXPECT_TRUE(hubJson["gradientConfig"].is_null());
  EXPECT_TRUE(hubJson["preferSpeechInput"].is_null());
  EXPECT_EQ(UIPreferencesBase::fromJson(hubJson), hub);
}

TEST(UIPreferencesRecordTest, AnIntegerFontSizeReadsAsARealAndIsWrittenAsOne) {
  const AppUIPreferences app = AppUIPreferences::fromJson(Json::parse(R"({"fontSize":18})"));
  EXPECT_EQ(app.fontSize, 18.0);
  // The trailing .0 shows that the number is held as a real; an integer would be written as 18.
  EXPECT_NE(app.toJson().dump().find(R"("fontSize":18.0)"), std::string::npos);
}

class MistypedRecord : public testing::TestWithParam<const char*> {};

// The record itself throws and substitutes nothing. Falling back to the defaults is left to the
// controller that loads it.
TEST_P(MistypedRecord, FailsTheWholeRead) {
  EXPECT_THROW(AppUIPreferences::fromJson(Json::parse(GetParam())), JsonTypeError);
}

// Nothing is converted on the way in: the text "16" is no font size and the number 1 is no
// boolean. The last case has the wrong type at the top level.
INSTANTIATE_TEST_SUITE_P(Cases, MistypedRecord,
                         testing::Values(R"({"accentColor":"teal"})", R"({"themeMode":1})", R"({"useGradient":1})",
                                         R"({"gradientConfig":[]})", R"({"gradientConfig":{"colors":["x"]}})",
                                         R"({"fontSize":"16"})", R"({"defaultView":false})", "[]"));

TEST(UIPreferencesRecordTest, CopyingCannotClearTheGradientConfiguration) {
  AppUIPreferences app;
  app.gradientConfig = GradientPresets::peachy();
  // The second argument sets showSidebarIconsOnly; everything not named is taken over from the
  // source.
  const AppUIPreferences copy = app.copyWith({.accentColor = Color{0xFF2196F3}}, true);
  EXPECT_EQ(copy.gradientConfig, GradientPresets::peachy());
  EXPECT_EQ(copy.accentColor, Color{0xFF2196F3});
  EXPECT_TRUE(copy.showSidebarIconsOnly);
  // An empty optional means "keep the current value" here, so passing it cannot remove the
  // configuration. Assigning the field directly, as this test does to set it, is the way to change
  // it to nothing.
  EXPECT_EQ(app.copyWith({.gradientConfig = std::nullopt}).gradientConfig, GradientPresets::peachy());
}

TEST(UIPreferencesRecordTest, TheActiveGradientFallsBackToTheAccentWhileTheConfigurationIsInvalid) {
  AppUIPreferences app;
  app.useGradient = true;
  // A single colour is too few for a gradient, which makes the configuration invalid although
  // useGradient is on.
  app.gradientConfig = GradientConfig{{Color{0xFFFF0000}}, std::nullopt, GradientDirection::horizontal, std::nullopt};
  const auto header = AppTheme::getHeaderGradientFromColor(app.accentColor);
  EXPECT_EQ(app.getActiveGradient(), (LinearGradient{{header[0], header[1]}, kTopCenter, kBottomCenter, std::nullopt}));
  // The two getters part ways here: the gradient falls back to the stored accent, yet the
  // effective accent is still the first configured colour, red.
  EXPECT_EQ(app.effectiveAccentColor(), Color{0xFFFF0000});

  app.gradientConfig = GradientPresets::fireAndIce();
  EXPECT_EQ(app.getActiveGradient(), GradientPresets::fireAndIce().toLinearGradient());
  // Only the switch changes; the valid configuration stays in place and is ignored by both
  // getters.
  app.useGradient = false;
  EXPECT_EQ(app.effectiveAccentColor(), Color{0xFF39BF97});
  EXPECT_EQ(app.getActiveGradient().colors, (std::vector<Color>{header[0], header[1]}));
}

TEST(UIPreferencesRecordTest, TheDiagnosticTextListsTheFieldsInItsOrder) {
  const std::string text = AppUIPreferences{}.toString();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("AppUIPreferences(compactMode: false, showSidebarIconsOnly: false, autoHideSidebar: true", 0),
            0u);
  EXPECT_NE(text.find("themeMode: ThemeMode.system, personaTheme: teal, useGradient: false, gradientConfig: null, "
                      "preferSpeechInput: false)"),
            std::string::npos);
}

}  // namespace
}  // namespace tessarel::ui_preferences_test
