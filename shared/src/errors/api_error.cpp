/*
 * Builds the text forms of backend failures and rewrites held failures so that a reply's body does
 * not travel with them. Functions that receive an exception_ptr rethrow it inside a try block, the
 * standard way to learn its type.
 */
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

// Builds the text on the first call and keeps it in a mutable member, so the returned pointer
// lasts as long as the error object. Building may run out of memory, and a noexcept function must
// not let that escape.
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

std::string refusalText(int statusCode, std::string_view body) {
  return "HTTP " + std::to_string(statusCode) + " (" + std::to_string(body.size()) + " bytes)";
}

// `failure` must not be null, as std::rethrow_exception requires. Only text details mark a reply
// body; with "Upload refused" and a 120-byte body the result reads "Upload refused (120 bytes)"
// and has no details.
std::exception_ptr withoutReplyText(const std::exception_ptr& failure, std::string_view message) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    try {
      const auto* body = std::get_if<std::string>(&error.details());
      if (body == nullptr) return failure;
      std::string text = std::string(message) + " (" + std::to_string(body->size()) + " bytes)";
      // Each subclass needs its own branch, since make_exception_ptr stores the static type; a new
      // subclass without one would come back as a plain ApiError.
      if (const auto* server = dynamic_cast<const ServerError*>(&error)) {
        return std::make_exception_ptr(ServerError(std::move(text), server->statusCode(), error.code()));
      }
      if (dynamic_cast<const ValidationError*>(&error)) {
        return std::make_exception_ptr(ValidationError(std::move(text), error.code()));
      }
      if (dynamic_cast<const AuthorizationError*>(&error)) {
        return std::make_exception_ptr(AuthorizationError(std::move(text), error.code()));
      }
      if (dynamic_cast<const AuthenticationError*>(&error)) {
        return std::make_exception_ptr(AuthenticationError(std::move(text), error.code()));
      }
      if (dynamic_cast<const NetworkError*>(&error)) {
        return std::make_exception_ptr(NetworkError(std::move(text), error.code()));
      }
      return std::make_exception_ptr(ApiError(std::move(text), error.code(), {}, error.retryAfter()));
    } catch (...) {
      return failure;
    }
  } catch (...) {
  }
  return failure;
}

// Gives the bare message, without the type name and code that what() adds. If copying it fails,
// control falls through to describeException.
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
