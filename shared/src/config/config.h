#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/config/config_environment.h"

namespace tessarel {

// Which backend environment is in use, and so which REST base URL, web-app URL and bucket every call uses.
// Process-wide and static. The effective environment is worked out afresh on every read: the build-time setting
// when it names one, else the user's persisted override, else none, which counts as production. REST clients build
// their URLs from goRestUrl at the moment of the call, so a new override takes effect without a restart.
// Main loop only.
class Config {
 public:
  static constexpr const char* kOverrideKey = "tessarel_backend_environment_override";
  static constexpr const char* kSelectorVisibleKey = "tessarel_backend_environment_selector_visible";

  [[nodiscard]] static bool isTest();
  // Also true when nothing is configured.
  [[nodiscard]] static bool isProduction();
  [[nodiscard]] static bool isDevelopment();

  // Without a trailing slash; REST paths ("/go-api/...") and event streams are appended to it.
  [[nodiscard]] static std::string goRestUrl();
  // Points goRestUrl, and so every REST call, at another base URL (a loopback backend in tests); none restores the
  // environment's. The one base-URL seam of the tests.
  static void overrideRestBaseUrl(std::optional<std::string> baseUrl);
  [[nodiscard]] static std::string webAppUrl();
  // The production bucket in production, the shared non-production bucket otherwise.
  [[nodiscard]] static std::string bucket();
  // The hosts whose https pages an update notice may open (see DeploymentSettings).
  [[nodiscard]] static std::vector<std::string> updateTrustedHosts();

  // The in-memory copy of the persisted override; none until loadBackendOverride has run.
  [[nodiscard]] static std::optional<ConfigEnvironment> backendOverride();
  [[nodiscard]] static bool backendSelectorVisible();

  // Reads the override and the selector flag from the preferences store. An unrecognised (or wrongly typed) stored
  // override is no override; an absent flag is false. Store failures propagate.
  [[nodiscard]] static platform::Future<void> loadBackendOverride();
  // Stores the override's value, or removes the key for none; the in-memory copy changes only once the write has
  // succeeded, so a failed write leaves it as it was and fails the future with the store's error.
  [[nodiscard]] static platform::Future<void> setBackendOverride(std::optional<ConfigEnvironment> environment);
  // Stores true, then shows the selector. Nothing ever hides it again.
  [[nodiscard]] static platform::Future<void> setBackendSelectorVisible();
  // Tests only: back to a process that has read nothing (no override, the environment's base URL, the selector
  // hidden), so that no test sees the environment an earlier one chose. The stored preferences stay as they are.
  static void resetInstance();

  // The build-time setting's text ("" in a default build; see TESSAREL_BACKEND_ENVIRONMENT in CMake).
  [[nodiscard]] static std::string_view buildTimeEnvironment();
  // The rule behind the getters: a build-time text naming a member wins over the override.
  [[nodiscard]] static std::optional<ConfigEnvironment> resolveEnvironment(
      std::string_view buildTimeText, std::optional<ConfigEnvironment> backendOverride);
};

}  // namespace tessarel
