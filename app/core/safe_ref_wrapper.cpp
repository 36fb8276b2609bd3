/*
 * Holds the wrapper's untemplated parts: guarded invalidation, and the logging that its reads and
 * asynchronous runs share.
 */
#include "app/core/safe_ref_wrapper.h"

#include <string>

#include "platform/async/cancellation.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void SafeRefWrapper::safeInvalidate(const platform::ProviderBase& provider) {
  if (isDisposed()) return;
  // Nothing thrown here reaches the view; it ends as a warning.
  try {
    container_.invalidate(provider);
  } catch (...) {
    warn("SafeRefWrapper: Error invalidating provider: ", std::current_exception());
  }
}

void SafeRefWrapper::warn(std::string_view what, const std::exception_ptr& error) noexcept {
  logWarning(std::string(what) + describeException(error).text);
}

void SafeRefWrapper::reportAsyncFailure(bool disposed, const std::exception_ptr& error) noexcept {
  bool cancelled = false;
  try {
    // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null,
    // and both handlers must stay, as an exception leaving a noexcept function ends the program.
    std::rethrow_exception(error);
  } catch (const platform::CancelledError&) {
    cancelled = true;
  } catch (...) {
  }
  // A cancellation is no failure, and work that outlived its view failing is expected.
  if (disposed || cancelled) {
    logMessage("SafeRefWrapper: async operation dropped: " + describeException(error).text, Severity::verbose);
    return;
  }
  warn("SafeRefWrapper: Error during async operation: ", error);
}

}  // namespace tessarel
