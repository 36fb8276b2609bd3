#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/api/auth_controller_seam.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/models/default_configs.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class User;
struct CountryDefaultsLoad;

// The state and rules of the profile page's form, filled once from the signed-in user it is given (none leaves every
// text empty): the texts as typed, the country and calling code chosen, whether the phone was touched and the country
// defaults last loaded. The page writes the texts; the rules read them. Flows end silently once `owner` is cancelled.
// Held through a shared_ptr so that a flow outlives a closed page. Main loop only.
class ProfileEditor : public std::enable_shared_from_this<ProfileEditor> {
 public:
  struct Texts {
    std::string firstName;
    std::string lastName;
    // The digits after the calling code; a stored telephone of another form as it was stored.
    std::string number;
    std::string address;
    std::string description;
    std::string postcode;
    std::string taxNumber;
    std::string taxName;
    std::string taxRatePercent;
  };

  explicit ProfileEditor(std::shared_ptr<User> user);

  [[nodiscard]] const std::shared_ptr<User>& user() const { return user_; }

  Texts texts;
  std::optional<Country> country;
  CountryCallingCode callingCode = CountryCallingCode::au;
  // A stored telephone the user left alone is saved as it is, whatever its form.
  bool phoneTouched = false;
  std::optional<DefaultConfigs> defaults;

  // The typed tax name, else the defaults', else the user's, each followed by " Number"; else "Tax Number".
  [[nodiscard]] std::string taxNumberLabel() const;
  // The dial code and the trimmed number; empty without a number.
  [[nodiscard]] std::string telephone() const;
  // Why the form cannot be saved: the postcode, then the country, then the tax rate; none when it can.
  [[nodiscard]] std::optional<std::string> refusal() const;
  // The names and telephone always; the other texts when not blank; the rate as a fraction; the defaults' rates and
  // currency when loaded.
  [[nodiscard]] ProfileUpdate update() const;

  // The defaults of the stored country, as hints only; a failure is logged as a warning.
  [[nodiscard]] platform::Future<void> loadStoredCountryDefaults(platform::CancellationToken owner);
  // Selects `chosen` and loads its defaults, which fill the tax texts; none when it was selected already. Of two
  // choices in flight only the later one's defaults apply; the earlier one answers no defaults and no message.
  [[nodiscard]] platform::Future<std::optional<CountryDefaultsLoad>> chooseCountry(Country chosen,
                                                                                   platform::CancellationToken owner);
  // Sends update() through the authentication controller.
  [[nodiscard]] platform::Future<void> save(platform::ProviderContainer& container);

 private:
  using Self = std::shared_ptr<ProfileEditor>;

  [[nodiscard]] static platform::Future<void> loadingStored(Self self, platform::CancellationToken owner,
                                                            Country stored);
  [[nodiscard]] static platform::Future<std::optional<CountryDefaultsLoad>> choosing(Self self,
                                                                                     platform::CancellationToken owner,
                                                                                     Country chosen,
                                                                                     std::uint64_t choice);

  std::shared_ptr<User> user_;
  std::uint64_t choices_ = 0;
};

}  // namespace tessarel
