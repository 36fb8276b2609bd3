/*
 * Works out which backend environment is in use and hands out its URLs, bucket and trusted hosts.
 * One process-wide ConfigState holds the override, the substitute REST base URL and the selector
 * flag. The environment is never cached: the getters that depend on it go through
 * configuredBackend on each call. The loader and the two setters are coroutines that deal with the
 * preferences store first and touch ConfigState last, so a store error leaves the state unchanged.
 */
#include "shared/src/config/config.h"

#include "platform/prefs/preferences.h"
#include "shared/src/config/deployment_settings.h"

#ifndef TESSAREL_BACKEND_ENVIRONMENT
#define TESSAREL_BACKEND_ENVIRONMENT ""
#endif

namespace tessarel {
namespace {

struct ConfigState {
  std::optional<ConfigEnvironment> backendOverride;
  std::optional<std::string> restBaseUrl;
  bool backendSelectorVisible = false;
};

ConfigState& state() {
  static ConfigState instance;
  return instance;
}

std::optional<ConfigEnvironment> configuredBackend() {
  return Config::resolveEnvironment(Config::buildTimeEnvironment(), state().backendOverride);
}

// Production when nothing is configured.
const DeploymentSettings& currentDeployment() {
  return deploymentSettingsFor(configuredBackend().value_or(ConfigEnvironment::prod));
}

}  // namespace

std::string_view Config::buildTimeEnvironment() { return TESSAREL_BACKEND_ENVIRONMENT; }

std::optional<ConfigEnvironment> Config::resolveEnvironment(std::string_view buildTimeText,
                                                            std::optional<ConfigEnvironment> backendOverride) {
  // A build-time text of "test" gives test even when the override is dev. "Test" matches no
  // member, so there the override dev would win.
  if (auto fixed = ConfigEnvironment::fromValue(buildTimeText)) return fixed;
  return backendOverride;
}

// An empty optional equals no member, so this is false when nothing is configured.
bool Config::isTest() { return configuredBackend() == ConfigEnvironment::test; }

bool Config::isProduction() {
  const auto environment = configuredBackend();
  return !environment || *environment == ConfigEnvironment::prod;
}

bool Config::isDevelopment() { return !isProduction() && !isTest(); }

std::string Config::goRestUrl() {
  // Only this getter looks at the substitute: webAppUrl and bucket still follow the environment
  // while it is set.
  if (state().restBaseUrl) return *state().restBaseUrl;
  return std::string(currentDeployment().restUrl);
}

void Config::overrideRestBaseUrl(std::optional<std::string> baseUrl) { state().restBaseUrl = std::move(baseUrl); }

std::string Config::webAppUrl() { return std::string(currentDeployment().webAppUrl); }

std::string Config::bucket() { return std::string(currentDeployment().bucket); }

std::vector<std::string> Config::updateTrustedHosts() { return currentDeployment().updateTrustedHosts; }

std::optional<ConfigEnvironment> Config::backendOverride() { return state().backendOverride; }

bool Config::backendSelectorVisible() { return state().backendSelectorVisible; }

void Config::resetInstance() { state() = ConfigState{}; }

platform::Future<void> Config::loadBackendOverride() {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  const platform::Preferences prefs = co_await opening;
  std::optional<ConfigEnvironment> stored;
  bool visible = false;
  // A value of the wrong type is as unrecognised as a misspelt one; it must not stop the start-up.
  try {
    if (const auto text = prefs.getString(kOverrideKey)) stored = ConfigEnvironment::fromValue(*text);
  } catch (const platform::PreferencesTypeError&) {
  }
  // A try block of its own, so that a mistyped override does not cost the selector flag.
  try {
    visible = prefs.getBool(kSelectorVisibleKey).value_or(false);
  } catch (const platform::PreferencesTypeError&) {
  }
  // No await lies between the two assignments, so other main-loop code cannot see one new value
  // beside one old one.
  state().backendOverride = stored;
  state().backendSelectorVisible = visible;
}

platform::Future<void> Config::setBackendOverride(std::optional<ConfigEnvironment> environment) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences prefs = co_await opening;
  platform::Future<void> written =
      environment ? prefs.setString(kOverrideKey, std::string(environment->value())) : prefs.remove(kOverrideKey);
  co_await written;
  // Shows in the getters only while the build-time text names no member; otherwise the override is
  // kept but changes no URL.
  state().backendOverride = environment;
}

platform::Future<void> Config::setBackendSelectorVisible() {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences prefs = co_await opening;
  platform::Future<void> written = prefs.setBool(kSelectorVisibleKey, true);
  co_await written;
  state().backendSelectorVisible = true;
}

}  // namespace tessarel
