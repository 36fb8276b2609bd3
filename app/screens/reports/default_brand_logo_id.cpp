/*
 * Picks the first of the saved brand logos as the default, and treats an empty list and a failed
 * load alike as having none.
 */
#include "app/screens/reports/default_brand_logo_id.h"

#include <exception>

#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {

platform::Future<std::optional<std::string>> resolveDefaultBrandLogoId(platform::ProviderContainer& container) {
  std::exception_ptr failure;
  try {
    auto logosLoad = container.future(brandLogosProvider);
    const BrandLogosState logos = co_await logosLoad;
    if (logos.logos.empty()) co_return std::nullopt;
    co_return logos.logos.front().id;
  } catch (...) {
    failure = std::current_exception();
  }
  // A cancellation must reach the awaiting caller, so it is rethrown before the logging. Any other
  // failure is logged and gives no id.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  logWarning(kDefaultBrandLogoFailedLog + describeException(failure).text);
  co_return std::nullopt;
}

}  // namespace tessarel
