#pragma once

#include <exception>
#include <string_view>

namespace tessarel {

// Whether `failure` is an ApiError with `code` ("HTTP_404", "HTTP_410", ...); no failure, or one of another kind,
// is not.
[[nodiscard]] bool hasApiErrorCode(const std::exception_ptr& failure, std::string_view code);

// An ApiError with code "HTTP_404": the backend has no such record.
[[nodiscard]] inline bool isNotFoundError(const std::exception_ptr& failure) {
  return hasApiErrorCode(failure, "HTTP_404");
}

}  // namespace tessarel
