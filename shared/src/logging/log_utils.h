#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace tessarel {

class LogUtils {
 public:
  // Called by REST clients after each timed call: a "dependency" record (when telemetry is initialised) and the
  // line "METHOD endpoint - SUCCESS (status)" as information, or "... - FAILED (N/A)" as an error.
  static void logApiCall(std::string_view endpoint, std::string_view method, std::chrono::microseconds duration,
                         bool success, std::optional<int> statusCode = std::nullopt) noexcept;
};

}  // namespace tessarel
