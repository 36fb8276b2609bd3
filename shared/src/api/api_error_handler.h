#pragma once

#include <exception>
#include <memory>

#include "shared/src/errors/api_error.h"

namespace tessarel {

class ApiErrorHandler {
 public:
  // Turns any thrown value into a member of the ApiError family, by the one table of error families in the source:
  // an ApiError comes back as the same object; failures to connect and time-outs become NetworkError, a reply past
  // its bound a plain ApiError "REPLY_TOO_LARGE" with its own text, unreadable replies (malformed JSON,
  // JsonTypeError, DateFormatError) ValidationError, the identity and storage clients' errors the kind their answer
  // means, failures of this machine's stores and plugins a plain ApiError with a generic text, anything else a plain
  // ApiError with the value's text form and no code. A CancelledError is rethrown as it is, before anything else: a
  // cancellation is no failure and must not reach a log or a toast. Throws nothing else.
  [[nodiscard]] static std::shared_ptr<const ApiError> handleException(const std::exception_ptr& error);
};

}  // namespace tessarel
