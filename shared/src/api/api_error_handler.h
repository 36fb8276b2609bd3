#pragma once

#include <exception>
#include <memory>

#include "shared/src/api/api_error.h"

namespace tessarel {

class ApiErrorHandler {
 public:
  // Turns any thrown value into a member of the ApiError family. An ApiError comes back as the same object; a
  // connection failure or a time-out of the network layer becomes a NetworkError, a parse failure a
  // ValidationError, anything else a plain ApiError with the value's text form and no code. Never throws.
  [[nodiscard]] static std::shared_ptr<const ApiError> handleException(const std::exception_ptr& error) noexcept;
};

}  // namespace tessarel
