#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"

namespace Gtk {
class ComboBoxText;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class BusyButton;
class FormField;
class PhoneNumberField;
class ProfileEditor;

// The page "/settings/profile": the signed-in user's own record under a header band in the accent colour, filled
// once from the user signed in when it opens; names, phone, country (whose defaults fill the tax fields for the next
// save), address, postcode, tax number and settings, and description, saved through the authentication controller.
// After a save it goes back, or to "/settings" with nothing to go back to. Named "ProfileScreen". Main loop only;
// work that ends after the page went changes nothing.
class ProfileScreen : public Gtk::Box {
 public:
  explicit ProfileScreen(platform::ProviderContainer& container);
  ~ProfileScreen() override;

 private:
  void countryChanged();
  void save();
  void refreshSaveButton();
  // The tax fields again with the hints of the loaded defaults, and the tax number's label.
  void refreshTaxParts();

  platform::ProviderContainer& container_;
  std::shared_ptr<ProfileEditor> editor_;
  bool saving_ = false;
  bool loadingDefaults_ = false;
  // Managed by the page.
  FormField* taxNumber_ = nullptr;
  Gtk::Box* taxSlot_ = nullptr;
  Gtk::ComboBoxText* countryChoice_ = nullptr;
  BusyButton* saveButton_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
