#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/logging/telemetry_record.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAnalyticsTrackedLog = "Analytics: ";

// Product analytics as log records ("Analytics: <event> tracked"), which the telemetry relay sends with the
// rest; in production only. Every operation completes at once and never fails. Main loop only.
class AnalyticsService {
 public:
  // The advertising account's sign-up conversion; a deployment value that this deployment does not have.
  static constexpr const char* kSignUpConversionTarget = "";

  [[nodiscard]] static AnalyticsService& instance();

  // "user_identified"; nothing without an id.
  [[nodiscard]] platform::Future<void> setUserId(std::optional<std::string> userId);
  // "login", with "user_id" only when given.
  [[nodiscard]] platform::Future<void> trackLogin(std::optional<std::string> userId);
  [[nodiscard]] platform::Future<void> trackSignUp(std::string userId);
  [[nodiscard]] platform::Future<void> trackGoogleAdsConversion();

  // The "method" of sign-ins and sign-ups: the identity client's name in lower case.
  [[nodiscard]] static std::string signInMethod();

 private:
  AnalyticsService() = default;

  static void trackEvent(const std::string& name, const LogProperties& properties);
};

}  // namespace tessarel
