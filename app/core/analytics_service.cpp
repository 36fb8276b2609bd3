/*
 * Turns product events into log records: each public operation builds its properties and passes
 * them to trackEvent, which drops them outside production and otherwise logs one line. The
 * returned futures are already complete, so a caller has nothing to wait for.
 */
#include "app/core/analytics_service.h"

#include <glib.h>

#include "app/core/cognito_auth_client.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

AnalyticsService& AnalyticsService::instance() {
  static AnalyticsService service;
  return service;
}

std::string AnalyticsService::signInMethod() {
  // g_ascii_strdown returns a newly allocated string, so it is copied and then released with
  // g_free.
  gchar* lower = g_ascii_strdown(CognitoAuthClient::kLibraryName, -1);
  std::string method(lower);
  g_free(lower);
  return method;
}

void AnalyticsService::trackEvent(const std::string& name, const LogProperties& properties) {
  if (!Config::isProduction()) return;
  LogProperties recorded{{"event", name}};
  for (const auto& [key, value] : properties) {
    // A property named "event" replaces the name in the first entry instead of adding a second
    // one: trackEvent("login", {{"event", "x"}}) records event "x" while the message still says
    // login.
    if (key == "event") {
      recorded.front().second = value;
    } else {
      recorded.emplace_back(key, value);
    }
  }
  logInfo(kAnalyticsTrackedLog + name + " tracked", recorded);
}

platform::Future<void> AnalyticsService::setUserId(std::optional<std::string> userId) {
  if (userId) trackEvent("user_identified", {{"user_id", *userId}});
  return platform::Future<void>::ready();
}

platform::Future<void> AnalyticsService::trackLogin(std::optional<std::string> userId) {
  LogProperties properties{{"method", signInMethod()}};
  if (userId) properties.emplace_back("user_id", *userId);
  trackEvent("login", properties);
  return platform::Future<void>::ready();
}

platform::Future<void> AnalyticsService::trackSignUp(std::string userId) {
  trackEvent("sign_up", {{"method", signInMethod()}, {"user_id", userId}});
  return platform::Future<void>::ready();
}

platform::Future<void> AnalyticsService::trackGoogleAdsConversion() {
  trackEvent("conversion", {{"conversion_type", "sign_up"}, {"send_to", kSignUpConversionTarget}});
  return platform::Future<void>::ready();
}

}  // namespace tessarel
