#pragma once

#include <optional>
#include <string>

#include "shared/src/api/auth_controller_seam.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/country.h"
#include "shared/src/models/default_configs.h"

namespace tessarel {

// What choosing a country in the profile gives: its default settings, if the backend has them, and the toast that
// says so (an error toast when the fetch failed; none when the backend has no defaults for the country).
struct CountryDefaultsLoad {
  std::optional<DefaultConfigs> defaults;
  std::optional<std::string> message;
  bool failed = false;
};

// The chosen country's defaults through the signed-in user's client; never fails but by cancelling `owner`.
[[nodiscard]] platform::Future<CountryDefaultsLoad> loadCountryDefaults(Country country,
                                                                        platform::CancellationToken owner);

// The next profile save sends the loaded defaults' rates, tax and currency.
void applyCountryDefaults(ProfileUpdate& update, const DefaultConfigs& defaults);

}  // namespace tessarel
