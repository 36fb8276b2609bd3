#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/user.h"

namespace tessarel {
class User;
struct CountryDefaultsLoad;
namespace platform {
class ProviderContainer;
}  // namespace platform
}  // namespace tessarel

namespace cadix {

// The state and rules of the stand-alone module's profile page, filled once from the signed-in user it is given as
// the application's profile fills (a telephone of "+61", "+64" or "+1" splits into its code and the rest, any other
// "+" text stays whole on the au code, none without a "+"; a stored country then sets the code). The page writes
// the texts; the rules read them. Held through a shared_ptr so that a flow outlives a closed page. Main loop only.
class CadixProfileEditor : public std::enable_shared_from_this<CadixProfileEditor> {
 public:
  struct Texts {
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string address;
    std::string description;
    std::string postcode;
    std::string taxNumber;
  };

  explicit CadixProfileEditor(std::shared_ptr<tessarel::User> user);

  [[nodiscard]] const std::shared_ptr<tessarel::User>& user() const { return user_; }

  Texts texts;
  std::optional<tessarel::Country> country;
  tessarel::CountryCallingCode callingCode = tessarel::CountryCallingCode::au;
  // The last defaults that came back; a country without defaults keeps them.
  std::optional<tessarel::DefaultConfigs> defaults;
  bool loadingDefaults = false;

  // The loaded defaults' tax name, else `signedIn`'s, followed by " Number"; else "Tax Number".
  [[nodiscard]] std::string taxLabel(const tessarel::User* signedIn) const;
  // The code shown followed by the trimmed number, nothing between them.
  [[nodiscard]] std::string telephone() const;
  // The first failing check: the names, the phone, the postcode, the country; none when the form can be saved.
  [[nodiscard]] std::optional<std::string> refusal() const;
  // The trimmed names and the telephone; the other texts only when not blank; the country's code; the loaded
  // defaults' rates, tax and currency.
  [[nodiscard]] tessarel::ProfileUpdate update() const;

  // Selects `chosen` and fetches its defaults while `loadingDefaults` holds; none, and nothing fetched, when it is
  // selected already. The toast's text comes with the load.
  [[nodiscard]] tessarel::platform::Future<std::optional<tessarel::CountryDefaultsLoad>> chooseCountry(
      tessarel::Country chosen, tessarel::platform::CancellationToken owner);
  // Sends update() through the authentication controller, which reloads the signed-in user.
  [[nodiscard]] tessarel::platform::Future<void> save(tessarel::platform::ProviderContainer& container) const;

 private:
  using Self = std::shared_ptr<CadixProfileEditor>;

  [[nodiscard]] static tessarel::platform::Future<std::optional<tessarel::CountryDefaultsLoad>> choosing(
      Self self, tessarel::platform::CancellationToken owner, tessarel::Country chosen);

  std::shared_ptr<tessarel::User> user_;
};

}  // namespace cadix
