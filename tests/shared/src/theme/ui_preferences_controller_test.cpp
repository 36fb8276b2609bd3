/*
 * Runs the interface preferences and theme mode controllers against a real preferences file and
 * watches the states they publish. A test first prepares the file, then creates a
 * ProviderContainer, waits for the first load, calls a setter and runs the loop until its future
 * completes. The result is read back from the container, from the file or from both. The file must
 * be prepared before the load, because the controllers read it then.
 */
#include "shared/src/theme/ui_preferences_controller.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_controller.h"
#include "tests/shared/src/theme/stored_preferences_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::ui_preferences_controller_test {
namespace {

using platform::Preferences;

TEST(UIPreferencesControllerTest, NothingStoredGivesTheApplicationDefaults) {
  platform::ProviderContainer container;
  const AppUIPreferences record = test::loadedValue(container, uIPreferencesControllerProvider);
  EXPECT_EQ(record, AppUIPreferences{});
  EXPECT_EQ(record.accentColor, Color{0xFF39BF97});
  // Loading the defaults must not save them: the file appears only with a real change.
  EXPECT_FALSE(std::filesystem::exists(Preferences::defaultPath()));
}

class UnusableStoredValue : public testing::TestWithParam<const char*> {};

TEST_P(UnusableStoredValue, GivesTheDefaultsAndWritesNothing) {
  test::storePreference("ui_preferences", GetParam());
  const std::string before = test::preferencesFileText();
  platform::ProviderContainer container;
  EXPECT_EQ(test::loadedValue(container, uIPreferencesControllerProvider), AppUIPreferences{});
  // Lets queued work finish first, so that a write started by the load but carried out later would
  // still show in the comparison.
  test::runPendingEvents();
  EXPECT_EQ(test::preferencesFileText(), before);
}

// From broken text to one wrong element deep inside a list: a single bad value discards the whole
// record, not just its own field.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoredValue,
                         testing::Values("not json {", "[1,2]", R"({"accentColor":"teal"})",
                                         R"({"gradientConfig":{"colors":[1,"red"]}})"));

TEST(UIPreferencesControllerTest, TurningTheGradientOnStoresVibrantMeshAndOffKeepsIt) {
  platform::ProviderContainer container;
  ASSERT_EQ(test::loadedValue(container, uIPreferencesControllerProvider), AppUIPreferences{});
  auto& controller = container.notifier(uIPreferencesControllerProvider);

  test::runUntilComplete(controller.setUseGradient(true));
  Json stored = test::storedUiPreferences();
  // All fifteen keys are written, not only the ones that changed.
  EXPECT_EQ(stored.size(), 15u);
  EXPECT_TRUE(stored["useGradient"].get<bool>());
  EXPECT_EQ(stored["gradientConfig"]["presetName"], "Vibrant Mesh");
  EXPECT_EQ(stored["gradientConfig"]["direction"], "diagonalTLBR");
  // Colours are stored as unsigned ARGB numbers: 4290221300 is 0xFFB794F4, and the accent
  // 4281974679 is 0xFF39BF97. With full alpha they exceed the signed 32-bit range, hence the
  // 64-bit read.
  EXPECT_EQ(stored["gradientConfig"]["colors"][0].get<std::uint64_t>(), 4290221300u);
  EXPECT_EQ(stored["accentColor"].get<std::uint64_t>(), 4281974679u);

  test::runUntilComplete(controller.setUseGradient(false));
  stored = test::storedUiPreferences();
  EXPECT_FALSE(stored["useGradient"].get<bool>());
  EXPECT_EQ(stored["gradientConfig"]["presetName"], "Vibrant Mesh");
  const AppUIPreferences& record = *container.read(uIPreferencesControllerProvider).value();
  EXPECT_EQ(record.gradientConfig, GradientPresets::vibrantMesh());
  // The kept preset is not in use while the gradient is off; these two colours are the header pair
  // derived from the accent.
  EXPECT_EQ(record.getActiveGradient().colors.size(), 2u);
}

TEST(UIPreferencesControllerTest, AChangePassesThroughLoadingCarryingThePreviousRecord) {
  platform::ProviderContainer container;
  // Loaded before listening, so that the list below holds only the states caused by the change.
  test::loadedValue(container, uIPreferencesControllerProvider);
  std::vector<std::string> seen;
  auto subscription = container.listen(
      uIPreferencesControllerProvider,
      [&](const platform::AsyncValue<AppUIPreferences>*, const platform::AsyncValue<AppUIPreferences>& next) {
        // The value is read in the loading state too, so that state must carry the old record; the
        // style name next to it shows which record that is.
        seen.push_back((next.isLoading() ? "loading " : "data ") + std::string(appStyleName(next.value()->appStyle)));
      });
  test::runUntilComplete(container.notifier(uIPreferencesControllerProvider).setAppStyle(AppStyle::neumorphic));
  EXPECT_EQ(seen, (std::vector<std::string>{"loading cupertino", "data neumorphic"}));
}

TEST(UIPreferencesControllerTest, QuickSuccessiveChangesAreSavedInOrderAndAllLand) {
  platform::ProviderContainer container;
  test::loadedValue(container, uIPreferencesControllerProvider);
  auto& controller = container.notifier(uIPreferencesControllerProvider);
  // None of the three is awaited before the next is asked for. Each sets a different field, so a
  // setter working from an outdated record would drop an earlier change.
  platform::Future<void> first = controller.setAccentColor(Color{0xFF2196F3});
  platform::Future<void> second = controller.setShowSidebarIconsOnly(true);
  platform::Future<void> third = controller.setThemeMode(ThemeMode::dark);
  test::runUntilComplete(third);
  // Only the third future was waited for; that the others are ready as well shows that they were
  // not overtaken.
  EXPECT_TRUE(first.isReady() && second.isReady());

  const AppUIPreferences record = *container.read(uIPreferencesControllerProvider).value();
  EXPECT_EQ(record.accentColor, Color{0xFF2196F3});
  EXPECT_TRUE(record.showSidebarIconsOnly);
  EXPECT_EQ(record.themeMode, ThemeMode::dark);
  EXPECT_EQ(AppUIPreferences::fromJson(test::storedUiPreferences()), record);
}

TEST(UIPreferencesControllerTest, AChangeAskedForBeforeTheFirstLoadChangesAndWritesNothing) {
  platform::ProviderContainer container;
  auto& controller = container.notifier(uIPreferencesControllerProvider);
  // The loop has not run since the container was created, so the load cannot have delivered a
  // record yet.
  ASSERT_TRUE(container.read(uIPreferencesControllerProvider).isLoading());
  platform::Future<void> ignored = controller.setAccentColor(Color{0xFF4CAF50});
  // The future is complete at once: the change is dropped, not queued until the load is done.
  EXPECT_TRUE(ignored.isReady());
  EXPECT_EQ(test::loadedValue(container, uIPreferencesControllerProvider).accentColor, Color{0xFF39BF97});
  test::runPendingEvents();
  EXPECT_FALSE(std::filesystem::exists(Preferences::defaultPath()));
}

TEST(UIPreferencesControllerTest, AFailedSaveBecomesAnErrorStateThatKeepsTheLastRecord) {
  // A directory where the file belongs: the store can be neither read nor written.
  std::filesystem::create_directories(Preferences::defaultPath());
  platform::ProviderContainer container;
  ASSERT_EQ(test::loadedValue(container, uIPreferencesControllerProvider), AppUIPreferences{});
  // The setter's future completes even though the save fails; the failure is reported through the
  // state.
  test::runUntilComplete(container.notifier(uIPreferencesControllerProvider).setAppStyle(AppStyle::material));

  const auto& state = container.read(uIPreferencesControllerProvider);
  EXPECT_TRUE(state.hasError());
  EXPECT_FALSE(state.isLoading());
  // Still the style from before the change, so the state never shows as current a style that was
  // not saved.
  EXPECT_EQ(state.value()->appStyle, AppStyle::cupertino);
}

// An absent `stored` means that the key is not written at all.
struct StoredModeCase {
  std::optional<std::string> stored;
  ThemeMode mode;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredModeCase. It makes a failing case print its stored text in quotes, where a leading space
// can be seen.
void PrintTo(const StoredModeCase& c, std::ostream* os) { *os << (c.stored ? "\"" + *c.stored + "\"" : "nothing"); }

class StoredThemeMode : public testing::TestWithParam<StoredModeCase> {};

TEST_P(StoredThemeMode, ReadsExactlyDarkOrLightAndAnythingElseAsTheSystemMode) {
  if (GetParam().stored) test::storePreference("themeMode", *GetParam().stored);
  platform::ProviderContainer container;
  EXPECT_EQ(test::loadedValue(container, themeControllerProvider).themeMode, GetParam().mode);
}

// Names are neither trimmed nor folded to lower case: "Dark" and " light" both give the system
// mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredThemeMode,
    testing::Values(StoredModeCase{"dark", ThemeMode::dark}, StoredModeCase{"light", ThemeMode::light},
                    StoredModeCase{"system", ThemeMode::system}, StoredModeCase{"Dark", ThemeMode::system},
                    StoredModeCase{" light", ThemeMode::system}, StoredModeCase{"", ThemeMode::system},
                    StoredModeCase{std::nullopt, ThemeMode::system}));

TEST(ThemeControllerTest, AFailedWriteBecomesTheStateAndTheModeInUseStaysReadable) {
  test::storePreference("themeMode", "dark");
  platform::ProviderContainer container;
  ASSERT_EQ(test::loadedValue(container, themeControllerProvider).themeMode, ThemeMode::dark);
  // A directory where the file belongs: the next write cannot replace it.
  std::filesystem::remove(Preferences::defaultPath());
  // The stored file has to be removed first, as a directory cannot be created where a file of that
  // name exists. The mode was loaded before the swap, so dark is already in memory.
  std::filesystem::create_directories(Preferences::defaultPath());

  test::runUntilComplete(container.notifier(themeControllerProvider).setThemeMode(ThemeMode::light));
  const auto& state = container.read(themeControllerProvider);
  EXPECT_TRUE(state.hasError());
  EXPECT_FALSE(state.isLoading());
  EXPECT_EQ(state.value()->themeMode, ThemeMode::dark);
}

// Differs from the interface preferences controller, which silently ignores a change made before
// its first load: here the early call ends in an error state.
TEST(ThemeControllerTest, SettingAModeWithoutSettingsGivesTheNoSettingsError) {
  platform::ProviderContainer container;
  auto& controller = container.notifier(themeControllerProvider);
  ASSERT_FALSE(container.read(themeControllerProvider).hasValue());
  test::runUntilComplete(controller.setThemeMode(ThemeMode::dark));
  const auto& state = container.read(themeControllerProvider);
  ASSERT_TRUE(state.hasError());
  EXPECT_EQ(state.error()->message(), "No current theme settings");
}

}  // namespace
}  // namespace tessarel::ui_preferences_controller_test
