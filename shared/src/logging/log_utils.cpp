/*
 * Reports a finished REST call as a dependency record plus a log line, and a measured duration as
 * one event, all through the single AppLoggingService instance. The records built here need the
 * service to be initialised; the log line is tested again inside logMessage. Both functions are
 * noexcept yet build strings, so the catch-all blocks drop a failure that would otherwise end the
 * process through std::terminate.
 */
#include "shared/src/logging/log_utils.h"

#include <algorithm>
#include <string>

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/logging_config.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void LogUtils::logApiCall(std::string_view endpoint, std::string_view method, std::chrono::microseconds duration,
                          bool success, std::optional<int> statusCode) noexcept {
  try {
    LoggingConfig::current();
    const std::string name = std::string(method) + " " + std::string(endpoint);
    AppLoggingService& service = AppLoggingService::instance();
    if (service.isInitialized()) {
      service.trackDependency(name, duration, {{"method", std::string(method)}, {"endpoint", std::string(endpoint)}},
                              statusCode, endpoint);
    }
    const std::string text = name + " - " + (success ? "SUCCESS" : "FAILED") + " (" +
                             (statusCode ? std::to_string(*statusCode) : std::string("N/A")) + ")";
    if (success) {
      logInfo(text);
    } else {
      logError(text);
    }
  } catch (...) {
  }
}

void LogUtils::logPerformanceMetric(const std::vector<std::pair<std::string, std::string>>& properties,
                                    double value) noexcept {
  try {
    AppLoggingService& service = AppLoggingService::instance();
    if (!service.isInitialized()) return;
    constexpr const char* kMetric = "run_assessment_in_chat_duration";
    LogProperties event{{"metricName", kMetric}, {kMetric, value}, {"unit", "milliseconds"}};
    // A property {"unit", "s"} overwrites the third entry where it stands. The search also sees
    // entries appended by earlier rounds, so a key repeated in `properties` appears once, with its
    // last text.
    for (const auto& [key, text] : properties) {
      const auto same =
          std::find_if(event.begin(), event.end(), [&key](const auto& entry) { return entry.first == key; });
      if (same != event.end()) {
        same->second = text;
      } else {
        event.emplace_back(key, text);
      }
    }
    service.trackEvent(event);
  } catch (...) {
  }
}

}  // namespace tessarel
