#pragma once

#include <memory>

#include "app/screens/settings/profile_form_page.h"

namespace tessarel {

class ProfileEditor;

// The page "/settings/profile": the signed-in user's own record under a header band in the accent colour, filled
// once from the user signed in when it opens; names, phone, country (whose defaults fill the tax fields for the next
// save), address, postcode, tax number and settings, and description, saved through the authentication controller.
// After a save it goes back, or to "/settings" with nothing to go back to. Named "ProfileScreen". Main loop only;
// work that ends after the page went changes nothing.
class ProfileScreen : public ProfileFormPage {
 public:
  explicit ProfileScreen(platform::ProviderContainer& container);
  ~ProfileScreen() override;

 private:
  [[nodiscard]] std::optional<std::string> saveRefusal() const override;
  [[nodiscard]] platform::Future<void> sendProfile() override;
  [[nodiscard]] platform::Future<std::optional<CountryDefaultsLoad>> chooseCountry(
      Country chosen, platform::CancellationToken owner) override;
  void countryDefaultsLoaded(const std::optional<CountryDefaultsLoad>& load) override;
  void callingCodeChosen(CountryCallingCode code) override;
  void phoneTyped() override;
  // The tax fields again with the hints of the loaded defaults, and the tax number's label.
  void refreshTaxParts();

  std::shared_ptr<ProfileEditor> editor_;
  // Managed by the page.
  Gtk::Box* taxSlot_ = nullptr;
};

}  // namespace tessarel
