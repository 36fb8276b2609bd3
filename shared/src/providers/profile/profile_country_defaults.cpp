/*
 * Fetches a country's default settings and copies them into a profile update. Loading yields the
 * values with a message; applying them is a separate call that changes only the ProfileUpdate in
 * memory.
 */
#include "shared/src/providers/profile/profile_country_defaults.h"

#include <exception>
#include <utility>

#include "shared/src/api/records/default_configs_api.h"

namespace tessarel {

platform::Future<CountryDefaultsLoad> loadCountryDefaults(Country country, platform::CancellationToken owner) {
  CountryDefaultsLoad load;
  try {
    platform::Future<std::optional<DefaultConfigs>> fetching =
        DefaultConfigsApi::getByCountry(std::string(country.code()), nullptr, owner);
    load.defaults = co_await fetching;
    if (load.defaults) {
      load.message = "Loaded default settings for " + std::string(country.displayName()) + ". Click Save to apply.";
    }
  } catch (const std::exception& error) {
    // A cancelled owner raises here, before the error is turned into a message, so a cancellation
    // is not reported as a failed load.
    owner.throwIfCancelled();
    load.failed = true;
    load.message = std::string("Failed to load country defaults: ") + error.what();
  }
  co_return load;
}

// Overwrites all seven fields, including any values already in the update.
void applyCountryDefaults(ProfileUpdate& update, const DefaultConfigs& defaults) {
  update.labourRate = defaults.labourRate;
  update.marginRate = defaults.marginRate;
  update.materialRate = defaults.materialRate;
  update.taxRate = defaults.taxRate;
  update.taxName = defaults.taxName;
  update.currency = defaults.currency;
  update.currencySymbol = defaults.currencySymbol;
}

}  // namespace tessarel
