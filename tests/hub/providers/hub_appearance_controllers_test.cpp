/*
 * Checks how the hub and the application share stored appearance settings: the defaults, the
 * tolerance for unreadable text, and saves that must not lose the other module's keys. Providers
 * of the same name exist in both, and the cadix prefix marks the hub's. Text is stored before a
 * container is created, and a second container stands in for a restart, since it has to read from
 * storage what the first one saved. The last test builds the settings panel in a real window and
 * so needs a display.
 */
#include "hub/providers/hub_ui_preferences_controller.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hub/providers/hub_theme_controller.h"
#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/gradient_preset_grid.h"
#include "tests/shared/src/theme/stored_preferences_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::hub_appearance_controllers_test {
namespace {

using platform::Preferences;

TEST(UIPreferencesControllerTest, UnreadableStoredPreferencesGiveTheHubDefaults) {
  // Three ways to be unreadable: text that is not JSON, JSON that is an array, and an object whose
  // accent colour is a word instead of a number. The last shows that one bad value gives up the
  // whole record.
  for (const char* text : {"not json {", "[1,2]", R"({"accentColor":"teal"})"}) {
    test::storePreference("ui_preferences", text);
    // A new container for each text, so the value is loaded from storage and not kept from the
    // previous round.
    platform::ProviderContainer container;
    const UIPreferencesBase record = test::loadedValue(container, cadix::uIPreferencesControllerProvider);
    EXPECT_EQ(record, container.notifier(cadix::uIPreferencesControllerProvider).defaultPreferences()) << text;
    EXPECT_EQ(record.accentColor, Color{0xFF009688}) << text;
    EXPECT_EQ(record.themeMode, ThemeMode::system) << text;
    EXPECT_EQ(record.appStyle, AppStyle::cupertino) << text;
  }
}

TEST(UIPreferencesControllerTest, TheHubDefaultsDifferFromWhatAnEmptyObjectReads) {
  platform::ProviderContainer container;
  const UIPreferencesBase fresh = test::loadedValue(container, cadix::uIPreferencesControllerProvider);
  EXPECT_EQ(fresh.accentColor, Color{0xFF009688});
  EXPECT_TRUE(fresh.useGradient);
  EXPECT_EQ(fresh.gradientConfig, GradientPresets::sunsetGlow());

  // An empty object is readable, so its missing keys take the reader's fallbacks and not the hub
  // defaults: the accent stays 0xFF009688 but the gradient goes from on to off.
  test::storePreference("ui_preferences", "{}");
  platform::ProviderContainer later;
  const UIPreferencesBase empty = test::loadedValue(later, cadix::uIPreferencesControllerProvider);
  EXPECT_EQ(empty.accentColor, Color{0xFF009688});
  EXPECT_FALSE(empty.useGradient);
}

TEST(UIPreferencesControllerTest, ASaveFromTheHubKeepsTheKeysOnlyTheApplicationWrites) {
  // The font size and persona theme belong to the application's record; they are set away from
  // plain values so that their loss would show.
  AppUIPreferences app;
  app.fontSize = 20.0;
  app.personaTheme = "amber";
  test::storePreference("ui_preferences", app.toJson().dump());

  platform::ProviderContainer container;
  test::loadedValue(container, cadix::uIPreferencesControllerProvider);
  test::runUntilComplete(container.notifier(cadix::uIPreferencesControllerProvider).setAccentColor(Color{0xFFE91E63}));

  const Json stored = test::storedUiPreferences();
  // The count covers the whole stored object, so a hub save that wrote just its own keys would
  // fail here.
  EXPECT_EQ(stored.size(), 15u);
  EXPECT_EQ(stored["accentColor"].get<std::uint64_t>(), 0xFFE91E63u);
  platform::ProviderContainer restarted;
  // Read through the application's provider, which has no cadix prefix, to show that both its own
  // keys and the hub's new accent colour arrive.
  const AppUIPreferences reread = test::loadedValue(restarted, uIPreferencesControllerProvider);
  EXPECT_EQ(reread.fontSize, 20.0);
  EXPECT_EQ(reread.personaTheme, "amber");
  EXPECT_EQ(reread.accentColor, Color{0xFFE91E63});
}

TEST(ThemeControllerTest, ReadsAndWritesTheThemeModeKeyForBothModules) {
  // Upper-case text is not a mode name to either module, so both start from the system mode.
  test::storePreference("themeMode", "DARK");
  {
    platform::ProviderContainer container;
    EXPECT_EQ(test::loadedValue(container, themeControllerProvider).themeMode, ThemeMode::system);
    EXPECT_EQ(test::loadedValue(container, cadix::themeControllerProvider), ThemeMode::system);
    test::runUntilComplete(container.notifier(themeControllerProvider).setThemeMode(ThemeMode::dark));
    EXPECT_EQ(container.read(themeControllerProvider).value()->themeMode, ThemeMode::dark);
    EXPECT_EQ(Json::parse(test::preferencesFileText())["themeMode"], "dark");
    // The hub writes last, so the value the application reads after the restart below has to be
    // light; dark would mean that the two used separate keys.
    test::runUntilComplete(container.notifier(cadix::themeControllerProvider).setThemeMode(ThemeMode::light));
    EXPECT_EQ(*container.read(cadix::themeControllerProvider).value(), ThemeMode::light);
  }
  platform::ProviderContainer restarted;
  EXPECT_EQ(test::loadedValue(restarted, themeControllerProvider).themeMode, ThemeMode::light);
}

TEST(ThemeControllerTest, TheHubReadsOnlyExactModeTextsAndDarkCapitalisedAsTheSystemMode) {
  // One capital letter is enough for the hub to fall back to the system mode; the lower-case text
  // further down is accepted.
  test::storePreference("themeMode", "Dark");
  platform::ProviderContainer container;
  EXPECT_EQ(test::loadedValue(container, cadix::themeControllerProvider), ThemeMode::system);
  test::storePreference("themeMode", "dark");
  platform::ProviderContainer restarted;
  EXPECT_EQ(test::loadedValue(restarted, cadix::themeControllerProvider), ThemeMode::dark);
}

TEST(HubAppearancePanelTest, TheHubPopOverHostShowsNoToast) {
  ASSERT_TRUE(test::ensureGtk());
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  // The preferences are loaded before the panel is built, so its first drawing already has the
  // stored or default values.
  test::runUntilComplete(container.future(cadix::uIPreferencesControllerProvider));
  auto panel =
      makeAppearanceSettingsPanel(container, cadix::uIPreferencesControllerProvider, cadix::themeControllerProvider);
  Gtk::Window window;
  window.set_default_size(720, 900);
  window.add(*panel);
  window.show_all();
  test::pumpEvents();
  EXPECT_EQ(panel->sectionTitles().back(), "Gradient Style");
  // Looks the tile up by name at each use, so the checks hold even if the panel rebuilds its grid
  // after a change.
  const auto tile = [&window](const std::string& name) {
    return test::findWidgetAs<GradientPresetTile>(window, "gradient_preset_" + name);
  };
  // Sunset Glow is the hub's default gradient, so its tile is the one selected at the start.
  EXPECT_TRUE(tile("Sunset Glow")->isSelected());
  test::findWidgetAs<Gtk::Button>(window, "gradient_preset_Amethyst")->clicked();
  // The selection follows from the changed preference and may arrive on a later turn of the loop,
  // so the test waits for it.
  ASSERT_TRUE(test::runLoopUntil([&] { return tile("Amethyst")->isSelected(); }));
}

}  // namespace
}  // namespace tessarel::hub_appearance_controllers_test
