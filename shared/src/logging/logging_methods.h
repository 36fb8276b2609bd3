#pragma once

#include <string_view>

#include "platform/state/provider.h"
#include "shared/src/logging/app_logging_service.h"

namespace tessarel {

// The logging facade that views reach through the state container.
class LoggingMethods {
 public:
  explicit LoggingMethods(AppLoggingService& service) : service_(&service) {}

  // An information "trace" record; dropped while telemetry is not initialised.
  void info(std::string_view message, const LogProperties& properties = {}) const noexcept;

 private:
  AppLoggingService* service_;
};

extern const platform::Provider<AppLoggingService*> appLoggingServiceProvider;

extern const platform::Provider<LoggingMethods> loggingMethodsProvider;

struct LoggingRefExtension {
  // The facade, read through the view's Ref: LoggingRefExtension::log(ref).info("Application initializing").
  [[nodiscard]] static LoggingMethods log(const platform::Ref& ref) { return ref.read(loggingMethodsProvider); }
};

}  // namespace tessarel
