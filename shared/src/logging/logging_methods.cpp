/*
 * Passes the facade's text to the shared logMessage core as an information record and defines the
 * two providers behind it. The facade's provider watches the service's provider and keeps only a
 * pointer, so disposing it does not end the service.
 */
#include "shared/src/logging/logging_methods.h"

#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void LoggingMethods::info(std::string_view message, const LogProperties& properties) const noexcept {
  logMessage(*service_, message, Severity::information, properties);
}

const platform::Provider<AppLoggingService*> appLoggingServiceProvider =
    platform::Provider<AppLoggingService*>("appLoggingServiceProvider", [](platform::Ref&) {
      return &AppLoggingService::instance();
    }).autoDispose();

const platform::Provider<LoggingMethods> loggingMethodsProvider =
    platform::Provider<LoggingMethods>("loggingMethodsProvider", [](platform::Ref& ref) {
      return LoggingMethods(*ref.watch(appLoggingServiceProvider));
    }).autoDispose();

}  // namespace tessarel
