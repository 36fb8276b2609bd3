#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarel {

class LogUtils {
 public:
  // Called by REST clients after each timed call: a "dependency" record (when telemetry is initialised) and the
  // line "METHOD endpoint - SUCCESS (status)" as information, or "... - FAILED (N/A)" as an error.
  static void logApiCall(std::string_view endpoint, std::string_view method, std::chrono::microseconds duration,
                         bool success, std::optional<int> statusCode = std::nullopt) noexcept;
  // A "PerformanceMetric" event of the assessment run's duration (when telemetry is initialised): "metricName",
  // "run_assessment_in_chat_duration" (the value), "unit" "milliseconds", then `properties`, a given key replacing
  // a fixed one in place.
  static void logPerformanceMetric(const std::vector<std::pair<std::string, std::string>>& properties,
                                   double value) noexcept;
};

}  // namespace tessarel
