#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/api/centralized_error_handler.h"

namespace tessarel {

// The result of `running`. A failure other than a cancellation is recorded once by the central error handler under
// `url`, with the time since `start` on the current clock when given, and passes on: unchanged, or as `reshape` makes
// it when given, which is then what is recorded too.
template <class T>
platform::Future<T> recordedApiCall(platform::Future<T> running, std::string url,
                                    std::optional<platform::Clock::TimePoint> start,
                                    std::exception_ptr (*reshape)(const std::exception_ptr&) = nullptr) {
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await running;
      co_return;
    } else {
      co_return co_await running;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (reshape) failure = reshape(failure);
  if (!platform::isCancellation(failure)) {
    std::optional<std::chrono::duration<double, std::milli>> taken;
    if (start) taken = platform::Clock::current().now() - *start;
    CentralizedErrorHandler::instance().handleApiError(url, failure, std::nullopt, std::nullopt, taken);
  }
  std::rethrow_exception(failure);
}

}  // namespace tessarel
