#include "shared/src/api/centralized_error_handler.h"

#include <algorithm>
#include <utility>

#include "platform/async/cancellation.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

constexpr std::size_t kLongestOwnMessage = 100;

LogProperties asLogProperties(const ErrorRecordProperties& record) {
  LogProperties properties;
  for (const auto& [name, value] : record) properties.emplace_back(name, value);
  return properties;
}

std::exception_ptr asExceptionPtr(const ApiError& error) {
  try {
    error.raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

CentralizedErrorHandler& CentralizedErrorHandler::instance() {
  static CentralizedErrorHandler handler;
  return handler;
}

ErrorRecordProperties CentralizedErrorHandler::buildRecord(const ApiError& error, std::string_view context,
                                                           bool canRetry, const ErrorRecordProperties& additional) {
  ErrorRecordProperties record{{"context", std::string(context)},
                               {"handlerSource", "CentralizedErrorHandler.handleException"},
                               {"errorType", error.errorTypeName()},
                               {"errorCode", error.code().value_or("UNKNOWN")},
                               {"canRetry", canRetry ? "true" : "false"}};
  for (const auto& [name, value] : additional) {
    auto same = std::find_if(record.begin(), record.end(), [&](const auto& entry) { return entry.first == name; });
    if (same != record.end()) {
      same->second = value;
    } else {
      record.emplace_back(name, value);
    }
  }
  return record;
}

std::string CentralizedErrorHandler::userMessageFor(const ApiError& error) {
  if (dynamic_cast<const ValidationError*>(&error)) return "Please check your input and try again.";
  if (dynamic_cast<const AuthorizationError*>(&error)) return "You do not have permission to perform this action.";
  if (dynamic_cast<const AuthenticationError*>(&error)) return "Please log in to continue.";
  if (dynamic_cast<const ServerError*>(&error)) return "Something went wrong on our end. Please try again later.";
  if (dynamic_cast<const NetworkError*>(&error)) return "Connection error. Please check your internet and try again.";
  // Counted in characters, not bytes.
  const std::string& own = error.message();
  const auto characters = static_cast<std::size_t>(
      std::count_if(own.begin(), own.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  return characters > kLongestOwnMessage ? "An error occurred. Please try again." : own;
}

ErrorPresenter CentralizedErrorHandler::setPresenter(ErrorPresenter presenter) {
  return std::exchange(presenter_, std::move(presenter));
}

void CentralizedErrorHandler::handleException(const std::exception_ptr& error, std::string_view context,
                                              const ErrorHandlingOptions& options) noexcept {
  // A cancelled operation did what its owner asked: nothing is recorded and nothing is shown.
  if (platform::isCancellation(error)) return;
  try {
    const std::shared_ptr<const ApiError> converted = ApiErrorHandler::handleException(error);
    const ErrorRecordProperties record =
        buildRecord(*converted, context, options.canRetry, options.additionalProperties);
    AppLoggingService& telemetry = AppLoggingService::instance();
    if (telemetry.isInitialized()) {
      telemetry.trackException(asExceptionPtr(*converted), options.stackTrace, asLogProperties(record));
    } else {
      logError("ERROR: " + std::string(context) + " - " + converted->message(), asLogProperties(record));
    }
    if (!options.showToUser) return;
    const std::string message = userMessageFor(*converted);
    const bool shown = options.viewContext && presenter_ && presenter_(*options.viewContext, message);
    const LogProperties properties{{"userVisible", shown ? "true" : "false"},
                                   {"errorContext", std::string(context)},
                                   {"errorType", converted->errorTypeName()},
                                   {"canRetry", "false"}};
    if (shown) {
      logInfo(kErrorShownToUserLog + message, properties);
    } else {
      logWarning("Error not shown to user: " + message, properties);
    }
  } catch (...) {
  }
}

void CentralizedErrorHandler::handleApiError(
    std::string_view endpoint, const std::exception_ptr& error, std::optional<int> statusCode,
    std::optional<std::size_t> responseLength,
    std::optional<std::chrono::duration<double, std::milli>> duration) noexcept {
  try {
    ErrorRecordProperties properties{{"endpoint", std::string(endpoint)}, {"errorType", "API"}};
    if (statusCode) properties.emplace_back("statusCode", std::to_string(*statusCode));
    if (responseLength) properties.emplace_back("responseLength", std::to_string(*responseLength));
    if (duration) properties.emplace_back("durationMs", formatWhole(duration->count()));
    handleException(error, kApiErrorLog + std::string(endpoint),
                    ErrorHandlingOptions{.additionalProperties = std::move(properties), .canRetry = true});
  } catch (...) {
  }
}

}  // namespace tessarel
