/*
 * Asks the brand-logo service once for its list and reduces the answer to an optional id. The work
 * runs in an inner coroutine so that its errors can be collected as a value, logged and turned
 * into "no logo".
 */
#include "app/services/report_agent/default_brand_logo_id.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {

platform::Future<std::optional<std::string>> resolveDefaultBrandLogoId(platform::ProviderContainer& container) {
  // The container is passed as an argument, not captured: the closure object is destroyed at the
  // end of this statement, while a coroutine's parameters live on in its frame.
  platform::Future<std::optional<std::string>> attempt =
      [](platform::ProviderContainer& container) -> platform::Future<std::optional<std::string>> {
    // One asking of the service, not brandLogosProvider's load: its retries would hold the creation for a minute.
    const std::shared_ptr<BrandLogoService> service = container.read(brandLogoServiceProvider);
    // Thrown inside the inner coroutine, so a missing service ends as a logged warning and no id,
    // like a failed listing.
    if (!service) throw platform::StateError("No brand-logo service is set in brandLogoServiceProvider");
    platform::Future<std::vector<BrandLogo>> listing = service->list();
    const std::vector<BrandLogo> logos = co_await listing;
    if (logos.empty()) co_return std::nullopt;
    // The service's order decides: of three logos, the first one's id is returned and the others
    // are ignored.
    co_return logos.front().id;
  }(container);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logWarning(kDefaultBrandLogoFailedLog + describeException(failure).text);
  co_return std::nullopt;
}

}  // namespace tessarel
