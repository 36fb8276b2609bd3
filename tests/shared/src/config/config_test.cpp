/*
 * Checks how the backend environment is chosen, stored and turned into addresses. Config keeps a
 * process-wide copy of the stored override, which loadBackendOverride refreshes from the
 * preferences and setBackendOverride changes once its write has succeeded. Tests therefore look at
 * both sides: the copy through Config and the file through storedPreferences. The closing tests
 * cover the environment values themselves and the built-in settings of each environment.
 */
#include "shared/src/config/config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/prefs/preferences.h"
#include "shared/src/config/deployment_settings.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using platform::Preferences;

// The preferences file as it is on disk.
nlohmann::json storedPreferences() {
  // Reads the file directly and not through Preferences, so a value held only in memory would not
  // show up here.
  std::ifstream file(Preferences::defaultPath());
  // No file yet is the same as nothing stored.
  if (!file) return nlohmann::json::object();
  return nlohmann::json::parse(file);
}

// Each test starts from an empty store, also when the tests share one process.
class ConfigTest : public testing::Test {
 protected:
  ConfigTest() {
    const auto directory = Preferences::defaultPath().parent_path();
    // A test that puts a plain file in place of the directory may stop before removing it, and
    // with that file there the writes below would fail.
    if (std::filesystem::is_regular_file(directory)) std::filesystem::remove(directory);
    Preferences prefs = test::runUntilComplete(Preferences::open());
    test::runUntilComplete(prefs.remove(Config::kOverrideKey));
    test::runUntilComplete(prefs.remove(Config::kSelectorVisibleKey));
    // Removing the keys changes only the store; this reload also clears the copy that Config took
    // from an earlier test.
    test::runUntilComplete(Config::loadBackendOverride());
  }
};

// Writes the raw text past setBackendOverride, which accepts only known environments, so that
// unrecognised text can be stored too. Without the reload Config would go on using its previous
// copy.
void storeOverride(const std::string& text) {
  Preferences prefs = test::runUntilComplete(Preferences::open());
  test::runUntilComplete(prefs.setString(Config::kOverrideKey, text));
  test::runUntilComplete(Config::loadBackendOverride());
}

TEST_F(ConfigTest, NothingStoredMeansProduction) {
  test::runUntilComplete(Config::loadBackendOverride());
  EXPECT_EQ(Config::backendOverride(), std::nullopt);
  EXPECT_TRUE(Config::isProduction());
  EXPECT_FALSE(Config::isTest());
  EXPECT_FALSE(Config::isDevelopment());
  EXPECT_EQ(Config::goRestUrl(), deploymentSettingsFor(ConfigEnvironment::prod).restUrl);
  EXPECT_EQ(Config::webAppUrl(), deploymentSettingsFor(ConfigEnvironment::prod).webAppUrl);
  EXPECT_EQ(Config::bucket(), deploymentSettingsFor(ConfigEnvironment::prod).bucket);
  EXPECT_FALSE(Config::backendSelectorVisible());
}

TEST_F(ConfigTest, AStoredTestOverrideSelectsTheTestEnvironment) {
  storeOverride("test");
  EXPECT_EQ(Config::backendOverride(), ConfigEnvironment::test);
  EXPECT_TRUE(Config::isTest());
  EXPECT_FALSE(Config::isProduction());
  EXPECT_FALSE(Config::isDevelopment());
  EXPECT_EQ(Config::goRestUrl(), deploymentSettingsFor(ConfigEnvironment::test).restUrl);
  // The test and development environments share a bucket, which differs from the production one.
  EXPECT_EQ(Config::bucket(), deploymentSettingsFor(ConfigEnvironment::dev).bucket);
  EXPECT_NE(Config::bucket(), deploymentSettingsFor(ConfigEnvironment::prod).bucket);
}

TEST_F(ConfigTest, AStoredDevOverrideUsesPlainHttpOnTheLoopbackAddress) {
  storeOverride("dev");
  EXPECT_TRUE(Config::isDevelopment());
  EXPECT_EQ(Config::goRestUrl(), "http://127.0.0.1:28082");
  EXPECT_EQ(Config::webAppUrl(), "http://127.0.0.1:48000");
  EXPECT_EQ(Config::bucket(), deploymentSettingsFor(ConfigEnvironment::test).bucket);
}

TEST_F(ConfigTest, UnrecognisedStoredOverridesReadAsProduction) {
  // The match is exact: other capitals, a longer name, a leading space and empty text all count as
  // no override.
  for (const std::string text : {"Prod", "production", "TEST", " test", ""}) {
    storeOverride(text);
    EXPECT_EQ(Config::backendOverride(), std::nullopt) << text;
    EXPECT_TRUE(Config::isProduction()) << text;
  }
}

TEST_F(ConfigTest, AWronglyTypedStoredOverrideIsNoOverride) {
  Preferences prefs = test::runUntilComplete(Preferences::open());
  // Each key gets the other's type, a boolean for the text and text for the boolean. Loading must
  // treat both as unset and not fail.
  test::runUntilComplete(prefs.setBool(Config::kOverrideKey, true));
  test::runUntilComplete(prefs.setString(Config::kSelectorVisibleKey, "yes"));
  test::runUntilComplete(Config::loadBackendOverride());
  EXPECT_EQ(Config::backendOverride(), std::nullopt);
  EXPECT_FALSE(Config::backendSelectorVisible());
}

TEST_F(ConfigTest, ABuildTimeValueBeatsAStoredOne) {
  storeOverride("prod");
  EXPECT_EQ(Config::buildTimeEnvironment(), "") << "a default build fixes no environment";
  // The first argument is the build-time name. It wins over the stored "prod", while an empty one
  // leaves the choice to the stored value.
  EXPECT_EQ(Config::resolveEnvironment("test", Config::backendOverride()), ConfigEnvironment::test);
  EXPECT_EQ(Config::resolveEnvironment("", Config::backendOverride()), ConfigEnvironment::prod);
  // An unknown build-time name with nothing stored gives no environment at all; it is not silently
  // read as production.
  EXPECT_EQ(Config::resolveEnvironment("staging", std::nullopt), std::nullopt);
}

TEST_F(ConfigTest, SetBackendOverridePersistsAndChangesTheCopyOnlyAfterTheWrite) {
  // The future is held without running the loop, which makes the state before the write completes
  // visible.
  platform::Future<void> setting = Config::setBackendOverride(ConfigEnvironment::test);
  EXPECT_EQ(Config::backendOverride(), std::nullopt) << "not before the write has completed";
  test::runUntilComplete(setting);
  EXPECT_EQ(Config::backendOverride(), ConfigEnvironment::test);
  EXPECT_EQ(storedPreferences()[Config::kOverrideKey], "test");

  platform::Future<void> clearing = Config::setBackendOverride(std::nullopt);
  // Clearing follows the same rule as setting: the old override stays in force until the store has
  // been changed.
  EXPECT_EQ(Config::backendOverride(), ConfigEnvironment::test);
  test::runUntilComplete(clearing);
  EXPECT_EQ(Config::backendOverride(), std::nullopt);
  // The key is removed, not set to null or empty text.
  EXPECT_FALSE(storedPreferences().contains(Config::kOverrideKey));
  // Loading again shows that the cleared state comes from the store as well and not only from the
  // copy.
  test::runUntilComplete(Config::loadBackendOverride());
  EXPECT_EQ(Config::backendOverride(), std::nullopt);
}

TEST_F(ConfigTest, AFailedWriteLeavesTheOverrideUnchangedAndFails) {
  // Opened for its path, which the next steps need to block the directory.
  Preferences prefs = test::runUntilComplete(Preferences::open());
  // A file where the preferences directory should be makes every write fail.
  std::filesystem::remove_all(prefs.path().parent_path());
  // The temporary stream closes at the end of the statement, so the file is in place before the
  // write is tried.
  std::ofstream(prefs.path().parent_path()) << "in the way";
  EXPECT_THROW(test::runUntilComplete(Config::setBackendOverride(ConfigEnvironment::dev)), platform::PreferencesError);
  // The copy changes only after a successful write, so it still matches what was stored before.
  EXPECT_EQ(Config::backendOverride(), std::nullopt);
  EXPECT_FALSE(Config::isDevelopment());
  // Clears the way so that the directory can be created again.
  std::filesystem::remove(prefs.path().parent_path());
}

TEST_F(ConfigTest, TheSelectorFlagIsOnlyEverWrittenTrue) {
  test::runUntilComplete(Config::loadBackendOverride());
  EXPECT_FALSE(Config::backendSelectorVisible());
  EXPECT_FALSE(storedPreferences().contains(Config::kSelectorVisibleKey)) << "loading writes nothing";
  test::runUntilComplete(Config::setBackendSelectorVisible());
  EXPECT_TRUE(Config::backendSelectorVisible());
  EXPECT_EQ(storedPreferences()[Config::kSelectorVisibleKey], true);
  // Reloading must not reset the flag, because true is what the store now holds.
  test::runUntilComplete(Config::loadBackendOverride());
  EXPECT_TRUE(Config::backendSelectorVisible());
}

TEST(ConfigEnvironmentTest, ValuesLabelsAndTextForms) {
  EXPECT_EQ(ConfigEnvironment::fromValue("dev"), ConfigEnvironment::dev);
  EXPECT_EQ(ConfigEnvironment::fromValue("prod"), ConfigEnvironment::prod);
  EXPECT_EQ(ConfigEnvironment::fromValue("Dev"), std::nullopt);
  // The enumerator is wrapped in the class first, as value() and toString() are members of
  // ConfigEnvironment.
  EXPECT_EQ(ConfigEnvironment(ConfigEnvironment::test).value(), "test");
  EXPECT_EQ(ConfigEnvironment(ConfigEnvironment::dev).toString(), "ConfigEnvironment.dev");
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    EXPECT_FALSE(environment.label().empty()) << environment.toString();
  }
}

TEST(DeploymentSettingsTest, OnlyDevelopmentUsesPlainHttpAndOnlyToLoopback) {
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    const DeploymentSettings& settings = deploymentSettingsFor(environment);
    for (const std::string_view url : {settings.restUrl, settings.webAppUrl}) {
      EXPECT_NE(url.back(), '/') << url;
      if (environment == ConfigEnvironment::dev) {
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0U) << url;
      } else {
        EXPECT_EQ(url.rfind("https://", 0), 0U) << url;
      }
    }
    EXPECT_FALSE(settings.bucket.empty());
  }
}

}  // namespace
}  // namespace tessarel
