#include "shared/src/api/api_retry.h"

#include <cmath>

namespace tessarel {

bool ApiRetry::shouldRetryByDefault(const ApiError& error) {
  if (dynamic_cast<const AuthenticationError*>(&error)) return error.code() == "TOKEN_EXPIRED";
  return dynamic_cast<const ServerError*>(&error) != nullptr || dynamic_cast<const NetworkError*>(&error) != nullptr;
}

bool ApiRetry::shouldRetryNotIdempotent(const ApiError& error) {
  if (dynamic_cast<const AuthenticationError*>(&error)) return error.code() == "TOKEN_EXPIRED";
  if (const auto* server = dynamic_cast<const ServerError*>(&error)) return server->statusCode() == 503;
  return error.code() == "NETWORK_ERROR" || error.code() == "HTTP_429";
}

std::chrono::microseconds ApiRetry::nextDelay(std::chrono::microseconds current, const RetryConfig& config) {
  const auto wholeMillis = static_cast<double>(current.count() / 1000);
  const auto next = std::chrono::milliseconds(std::llround(wholeMillis * config.backoffMultiplier));
  return next > config.maxDelay ? config.maxDelay : std::chrono::microseconds(next);
}

}  // namespace tessarel
