/*
 * Turns a provider's failure into one error record through logError. A failure while naming or
 * describing the error is dropped, so reporting never adds a second exception to the first.
 */
#include "shared/src/logging/provider_error_logging_observer.h"

#include <typeinfo>

#include "platform/state/provider_base.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// Only the exact type is skipped, not types derived from it.
bool isExactlyAuthRequired(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the type behind the pointer becomes visible; a null pointer must not get
    // here, which the caller's test ensures. typeid on the reference gives the thrown object's own
    // type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return typeid(e) == typeid(AuthRequiredException);
  } catch (...) {
  }
  return false;
}

}  // namespace

void ProviderErrorLoggingObserver::providerDidFail(const platform::ProviderBase& provider, std::exception_ptr error,
                                                   const std::string& stackText) {
  try {
    if (!error || isExactlyAuthRequired(error)) return;
    const std::string name = provider.name().empty() ? provider.typeName() : provider.name();
    logError(kProviderFailedLog + name,
             {{"provider", name}, {"error", describeException(error).text}, {"stackTrace", stackText}});
  } catch (...) {
  }
}

}  // namespace tessarel
