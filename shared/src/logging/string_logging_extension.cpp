/*
 * All log calls meet in the overload that takes a service; the others only fill in the
 * process-wide service and a fixed severity. A record must pass the level test first and then the
 * initialisation test before trackTrace gets it.
 */
#include "shared/src/logging/string_logging_extension.h"

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/logging_config.h"

namespace tessarel {

void logMessage(AppLoggingService& service, std::string_view message, Severity severity,
                const LogProperties& properties) noexcept {
  LoggingConfig::current();
  if (!shouldLog(logLevelOf(severity))) return;
  if (!service.isInitialized()) return;
  // No catch block stands behind this noexcept function: trackTrace has to keep its exceptions to
  // itself, or std::terminate runs.
  service.trackTrace(message, properties, severity);
}

void logMessage(std::string_view message, Severity severity, const LogProperties& properties) noexcept {
  logMessage(AppLoggingService::instance(), message, severity, properties);
}

void logInfo(std::string_view message, const LogProperties& properties) noexcept {
  logMessage(message, Severity::information, properties);
}

void logWarning(std::string_view message, const LogProperties& properties) noexcept {
  logMessage(message, Severity::warning, properties);
}

void logError(std::string_view message, const LogProperties& properties) noexcept {
  logMessage(message, Severity::error, properties);
}

void logCritical(std::string_view message, const LogProperties& properties) noexcept {
  logMessage(message, Severity::critical, properties);
}

}  // namespace tessarel
