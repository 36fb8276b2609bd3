/*
 * Reports a failed backend call to the log and the central error handler, unless it was cancelled.
 */
#include "shared/src/api/signed_in_calls.h"

#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void reportCallFailure(const std::exception_ptr& failure, const std::string& logText, const std::string& context) {
  // The AsyncError is built just for its cancellation test.
  if (platform::AsyncError{failure, {}}.isCancellation()) return;
  logError(logText + describeException(failure).text);
  CentralizedErrorHandler::instance().handleException(failure, context);
}

}  // namespace tessarel
