#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

// Called after a failed attempt that will be repeated, before the wait: the converted error and the number of the
// attempt that failed (1 for the first).
using RetryHook = std::function<platform::Future<void>(std::shared_ptr<const ApiError> error, int attempt)>;

class ApiRetry {
 public:
  // The longest wait a server's "Retry-After" gets.
  static constexpr std::chrono::seconds kMaxServerWait{30};

  // Runs `operation` until it succeeds or the configuration says stop. Every failure reaches the caller as a member
  // of the ApiError family, except a cancellation, which ends the call at once as itself: a CancelledError of an
  // attempt, or `cancellation` firing before an attempt or during a wait. The wait after a failure is the one its
  // server asked for (ApiError::retryAfter), else the jittered back-off. Waits run on Clock::current().
  template <class T>
  [[nodiscard]] static platform::Future<T> withRetry(std::function<platform::Future<T>()> operation, RetryConfig config,
                                                     RetryHook onRetry = {},
                                                     platform::CancellationToken cancellation = {});

  // A connection that was never made: the request surely never reached the backend. A cut or reset connection may
  // have carried it before it broke.
  [[nodiscard]] static bool surelyUnsent(const ApiError& error);
  // Server errors, network failures and time-outs, an expired token, and a server asking to slow down (429).
  [[nodiscard]] static bool shouldRetryByDefault(const ApiError& error);
  // For a POST or PATCH, which must not run twice: only a request that never reached the backend (no connection),
  // one it turned away before doing work (429, 503) and one refused for an expired token.
  [[nodiscard]] static bool shouldRetryNotIdempotent(const ApiError& error);
  // The wait after `current`: its whole milliseconds times the factor, rounded half away from zero, at most the cap.
  [[nodiscard]] static std::chrono::microseconds nextDelay(std::chrono::microseconds current,
                                                           const RetryConfig& config);
  // The wait actually made for `wait`: drawn evenly from its upper half in whole milliseconds, so that callers
  // failing together do not come back together, and never longer than `wait`.
  [[nodiscard]] static std::chrono::milliseconds jittered(std::chrono::microseconds wait);
  // The wait a "Retry-After" value asks for: whole seconds, or an HTTP date less the wall time `nowWallMillis` (none
  // once passed), never more than kMaxServerWait; none for a value that is neither.
  [[nodiscard]] static std::optional<std::chrono::milliseconds> serverWait(std::string_view retryAfter,
                                                                           std::int64_t nowWallMillis);
};

template <class T>
platform::Future<T> ApiRetry::withRetry(std::function<platform::Future<T>()> operation, RetryConfig config,
                                        RetryHook onRetry, platform::CancellationToken cancellation) {
  std::chrono::microseconds wait = config.initialDelay;
  int failures = 0;
  while (failures < config.maxAttempts) {
    cancellation.throwIfCancelled();
    std::exception_ptr failure;
    try {
      platform::Future<T> attempt = operation();
      if constexpr (std::is_void_v<T>) {
        co_await attempt;
        co_return;
      } else {
        co_return co_await attempt;
      }
    } catch (const platform::CancelledError&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    ++failures;
    std::shared_ptr<const ApiError> error = ApiErrorHandler::handleException(failure);
    const bool retry = (config.shouldRetry ? config.shouldRetry(*error) : shouldRetryByDefault(*error)) &&
                       (config.idempotent || shouldRetryNotIdempotent(*error));
    if (!retry || failures >= config.maxAttempts) error->raise();
    if (onRetry) {
      platform::Future<void> hook = onRetry(error, failures);
      co_await hook;
    }
    const std::chrono::milliseconds pause = error->retryAfter() ? *error->retryAfter() : jittered(wait);
    platform::Future<void> waiting = platform::Clock::current().delay(pause, cancellation);
    co_await waiting;
    wait = nextDelay(wait, config);
  }
  throw ApiError("Max retry attempts exceeded");
}

}  // namespace tessarel
