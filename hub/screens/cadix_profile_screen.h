#pragma once

#include <memory>

#include "app/screens/settings/profile_form_page.h"

namespace Gtk {
class Label;
}  // namespace Gtk

namespace cadix {

class CadixProfileEditor;

// The stand-alone module's page "/profile": "Profile Settings", the signed-in user's avatar, name and e-mail (which
// follow the user), "User ID", then the names, phone with its dialling code, country, address, postcode, the tax
// number and the description, filled once from the user signed in when it opens, and "Save Changes", off while it
// saves or a country's defaults load. A save goes through the authentication controller and goes back. Named
// "ProfileScreen". Main loop only; work that ends after the page went changes nothing.
class CadixProfileScreen : public tessarel::ProfileFormPage {
 public:
  explicit CadixProfileScreen(tessarel::platform::ProviderContainer& container);
  ~CadixProfileScreen() override;

 private:
  void showUser();
  [[nodiscard]] std::optional<std::string> saveRefusal() const override;
  [[nodiscard]] tessarel::platform::Future<void> sendProfile() override;
  [[nodiscard]] tessarel::platform::Future<std::optional<tessarel::CountryDefaultsLoad>> chooseCountry(
      tessarel::Country chosen, tessarel::platform::CancellationToken owner) override;
  void countryDefaultsLoaded(const std::optional<tessarel::CountryDefaultsLoad>& load) override;
  void callingCodeChosen(tessarel::CountryCallingCode code) override;

  std::shared_ptr<CadixProfileEditor> editor_;
  // Managed by the page.
  Gtk::Box* header_ = nullptr;
  Gtk::Label* userId_ = nullptr;
};

}  // namespace cadix
