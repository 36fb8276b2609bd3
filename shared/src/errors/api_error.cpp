#include "shared/src/errors/api_error.h"

#include "shared/src/errors/exception_text.h"

#include <utility>

namespace tessarel {

ApiError::ApiError(std::string message, std::optional<std::string> code, ApiErrorDetails details,
                   std::optional<std::chrono::milliseconds> retryAfter)
    : message_(std::move(message)), code_(std::move(code)), details_(std::move(details)), retryAfter_(retryAfter) {}

std::string ApiError::toString() const {
  std::string text = errorTypeName() + ": " + message_;
  if (code_) text += " (code: " + *code_ + ")";
  return text;
}

const char* ApiError::what() const noexcept {
  // The type name is virtual, so the text can only be built once the object is complete.
  try {
    if (text_.empty()) text_ = toString();
  } catch (...) {
    return "ApiError";
  }
  return text_.c_str();
}

ServerError::ServerError(std::string message, int statusCode, std::optional<std::string> code, ApiErrorDetails details)
    : ApiError(std::move(message), std::move(code), std::move(details)), statusCode_(statusCode) {}

std::string apiErrorMessageOr(const std::exception_ptr& failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    try {
      return error.message();
    } catch (...) {
    }
  } catch (...) {
  }
  return describeException(failure).text;
}

}  // namespace tessarel
