#pragma once

#include <chrono>

namespace tessarel {

class ApiError;

// How often and how fast a backend call is repeated. A literal type, so configurations are constants:
//   constexpr RetryConfig kNoRepeat{.maxAttempts = 1};
struct RetryConfig {
  // All attempts, the first included.
  int maxAttempts = 3;
  // The wait before the second attempt.
  std::chrono::microseconds initialDelay = std::chrono::seconds(1);
  double backoffMultiplier = 2.0;
  std::chrono::microseconds maxDelay = std::chrono::seconds(30);
  // When set, decides whether a failure is repeated.
  bool (*shouldRetry)(const ApiError& error) = nullptr;
  // Off for a request that must not run twice (POST, PATCH): a failure is then repeated only when
  // ApiRetry::shouldRetryNotIdempotent allows it too, whatever `shouldRetry` says.
  bool idempotent = true;
};

}  // namespace tessarel
