#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kApiErrorLog = "API Error: ";
inline constexpr const char* kErrorShownToUserLog = "Error shown to user: ";

// The view a failure shown to the user belongs to. Opaque to this layer: the view layer makes one of a widget, and
// its presenter finds where around it the message goes.
class ViewContext;

// Shows a failure's message around a view and says whether it could; the view layer installs one at start-up (the
// error snack bar).
using ErrorPresenter = std::function<bool(ViewContext& where, const std::string& message)>;

// The text properties of a failure's record, in order.
using ErrorRecordProperties = std::vector<std::pair<std::string, std::string>>;

struct ErrorHandlingOptions {
  std::optional<std::string> stackTrace;
  // Added after the fixed properties; one with the name of an earlier property replaces its value in place.
  ErrorRecordProperties additionalProperties;
  bool showToUser = false;
  // Needed to show: the presenter shows the message around it.
  ViewContext* viewContext = nullptr;
  bool canRetry = false;
};

// The one place where a caught failure is recorded with the same properties everywhere and, when asked, shown as a
// short message by its type. It never retries anything ("canRetry" is only a property) and never throws. A
// cancellation (CancelledError) is no failure: it is neither recorded nor shown. Main loop only.
class CentralizedErrorHandler {
 public:
  static CentralizedErrorHandler& instance();

  // Replaces the presenter (none shows nothing) and returns the one it replaced.
  ErrorPresenter setPresenter(ErrorPresenter presenter);

  // A telemetry exception record when telemetry is initialised, else an error log line "ERROR: <context> -
  // <message>"; then, when `showToUser`, the message through the presenter, logged as "Error shown to user: ..." when
  // it was shown and as "Error not shown to user: ..." when it could not be (no view context, no presenter, or none
  // of its overlays around the view).
  void handleException(const std::exception_ptr& error, std::string_view context,
                       const ErrorHandlingOptions& options = {}) noexcept;
  // A failed REST call: recorded under "API Error: <endpoint>" with "errorType" "API" and "canRetry" "true"; never
  // shown. Of the reply only its length is recorded: a body can echo what the user wrote.
  void handleApiError(std::string_view endpoint, const std::exception_ptr& error,
                      std::optional<int> statusCode = std::nullopt,
                      std::optional<std::size_t> responseLength = std::nullopt,
                      std::optional<std::chrono::duration<double, std::milli>> duration = std::nullopt) noexcept;
  // The operation's result; a failure is recorded under "createAssessment" and rethrown unchanged.
  template <class T>
  [[nodiscard]] platform::Future<T> executeWithErrorHandlingAsync(std::function<platform::Future<T>()> operation,
                                                                  ErrorRecordProperties additionalProperties);

  // "context", "handlerSource", "errorType", "errorCode" ("UNKNOWN" without a code), "canRetry", then `additional`.
  [[nodiscard]] static ErrorRecordProperties buildRecord(const ApiError& error, std::string_view context, bool canRetry,
                                                         const ErrorRecordProperties& additional);
  // The text shown for the error's type; a plain ApiError shows its own message up to 100 characters.
  [[nodiscard]] static std::string userMessageFor(const ApiError& error);

 private:
  CentralizedErrorHandler() = default;

  ErrorPresenter presenter_;
};

template <class T>
platform::Future<T> CentralizedErrorHandler::executeWithErrorHandlingAsync(
    std::function<platform::Future<T>()> operation, ErrorRecordProperties additionalProperties) {
  std::exception_ptr failure;
  try {
    platform::Future<T> running = operation();
    if constexpr (std::is_void_v<T>) {
      co_await running;
      co_return;
    } else {
      co_return co_await running;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  handleException(failure, "createAssessment", ErrorHandlingOptions{.additionalProperties = additionalProperties});
  std::rethrow_exception(failure);
}

}  // namespace tessarel
