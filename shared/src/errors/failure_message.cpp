/*
 * Sorts the failure by rethrowing it: an ApiError returns from its handler, and anything else
 * falls through to describeException's text.
 */
#include "shared/src/errors/failure_message.h"

#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

std::string apiMessageOrText(const std::exception_ptr& failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.message();
  } catch (...) {
  }
  return describeException(failure).text;
}

}  // namespace tessarel
