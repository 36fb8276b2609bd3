#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessarel {

// What an ApiError carries besides its message: nothing, the response body text of an HTTP failure (or "HTTP "
// and the status for a stream's authentication failure), or the value that was thrown when a failure of another
// kind was wrapped.
using ApiErrorDetails = std::variant<std::monostate, std::string, std::exception_ptr>;

// The one family of errors through which backend calls fail. Screens, the retry rule and the error handler decide
// by type and code, never by message. Immutable; what() is the text form.
class ApiError : public std::exception {
 public:
  // `retryAfter`: how long the server asked to be left alone before the request comes again ("Retry-After").
  explicit ApiError(std::string message, std::optional<std::string> code = std::nullopt, ApiErrorDetails details = {},
                    std::optional<std::chrono::milliseconds> retryAfter = std::nullopt);

  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] const std::optional<std::string>& code() const { return code_; }
  [[nodiscard]] const ApiErrorDetails& details() const { return details_; }
  [[nodiscard]] const std::optional<std::chrono::milliseconds>& retryAfter() const { return retryAfter_; }

  [[nodiscard]] virtual std::string errorTypeName() const { return "ApiError"; }
  // errorTypeName, ": ", the message and, only with a code, " (code: CODE)".
  [[nodiscard]] std::string toString() const;
  [[nodiscard]] const char* what() const noexcept override;

  // Throws a copy of this error with its run-time type, so that code holding it by base reference can raise it.
  [[noreturn]] virtual void raise() const { throw *this; }

 private:
  std::string message_;
  std::optional<std::string> code_;
  ApiErrorDetails details_;
  std::optional<std::chrono::milliseconds> retryAfter_;
  mutable std::string text_;
};

class ValidationError : public ApiError {
 public:
  using ApiError::ApiError;
  [[nodiscard]] std::string errorTypeName() const override { return "ValidationError"; }
  [[noreturn]] void raise() const override { throw *this; }
};

class AuthorizationError : public ApiError {
 public:
  using ApiError::ApiError;
  [[nodiscard]] std::string errorTypeName() const override { return "AuthorizationError"; }
  [[noreturn]] void raise() const override { throw *this; }
};

class AuthenticationError : public ApiError {
 public:
  using ApiError::ApiError;
  [[nodiscard]] std::string errorTypeName() const override { return "AuthenticationError"; }
  [[noreturn]] void raise() const override { throw *this; }
};

class NetworkError : public ApiError {
 public:
  using ApiError::ApiError;
  [[nodiscard]] std::string errorTypeName() const override { return "NetworkError"; }
  [[noreturn]] void raise() const override { throw *this; }
};

// An HTTP status of 500 or above.
class ServerError : public ApiError {
 public:
  ServerError(std::string message, int statusCode, std::optional<std::string> code = std::nullopt,
              ApiErrorDetails details = {});

  [[nodiscard]] int statusCode() const { return statusCode_; }
  [[nodiscard]] std::string errorTypeName() const override { return "ServerError"; }
  [[noreturn]] void raise() const override { throw *this; }

 private:
  int statusCode_;
};

// A refused reply as it may go into an exception text, a log line or a record: "HTTP <status> (<n> bytes)", never
// the body's words, which can echo what the user sent.
[[nodiscard]] std::string refusalText(int statusCode, std::string_view body);

// `failure` as it may go into an exception text, a log line or a record where a reply's body must not (the body can
// echo what the user sent): an ApiError that carries an HTTP reply's body keeps its kind, code and wait and reads
// `message` and the body's length; any other failure comes back unchanged. Never throws.
[[nodiscard]] std::exception_ptr withoutReplyText(const std::exception_ptr& failure, std::string_view message) noexcept;

// How a failure reads to a user: an ApiError's own message, any other failure's text. Never throws.
[[nodiscard]] std::string apiErrorMessageOr(const std::exception_ptr& failure) noexcept;

}  // namespace tessarel
