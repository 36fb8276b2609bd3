/*
 * Settles one tax name from two candidates. A non-blank country is looked up through the default
 * configs client, and whatever that yields goes with the user's own name to
 * contactResolvedTaxName, which makes the choice.
 */
#include "shared/src/crm/contact_form_tax_name.h"

#include "platform/async/owned_work.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/crm/contact_form_rules.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

platform::Future<std::optional<std::string>> loadContactFormTaxName(std::optional<std::string> country,
                                                                    std::optional<std::string> userTaxName,
                                                                    platform::CancellationToken cancellation) {
  const std::string place = country ? std::string(trimText(*country)) : std::string();
  std::optional<std::string> configured;
  // A missing country and one of spaces alone both end as "", so no request is sent and configured
  // stays none.
  if (!place.empty()) {
    platform::Future<std::optional<DefaultConfigs>> asking =
        DefaultConfigsApi::getByCountry(place, nullptr, cancellation);
    // The failure is taken as a value, so asking.get() runs only after a lookup that succeeded.
    // That lookup may still hold no configs, which leaves configured none.
    if (const std::exception_ptr failure = co_await platform::failureOf(asking)) {
      logWarning("Contact form: failed to load default configs for " + place + ": " + apiErrorMessageOr(failure));
    } else if (const std::optional<DefaultConfigs>& configs = asking.get()) {
      configured = configs->taxName;
    }
  }
  co_return contactResolvedTaxName(configured, userTaxName);
}

}  // namespace tessarel
