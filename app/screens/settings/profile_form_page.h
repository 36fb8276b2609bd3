#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"

namespace Gtk {
class ComboBoxText;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class BusyButton;
class FormField;
struct CountryDefaultsLoad;

// The texts the profile fields write as they are typed. They belong to an editor that outlives the page's widgets.
struct ProfileFieldTexts {
  std::string& firstName;
  std::string& lastName;
  std::string& phone;
  std::string& address;
  std::string& postcode;
  std::string& taxNumber;
  std::string& description;
};

// How a page's profile fields differ: the chosen country and calling code they open with, the names' required mark,
// the phone's label and placeholder (a placeholder also asks for a phone keyboard), and a widget of the page's own
// under the tax number.
struct ProfileFieldLooks {
  std::optional<Country> country;
  CountryCallingCode callingCode = CountryCallingCode::au;
  bool namesRequired = false;
  std::string phoneLabel = "Phone";
  std::string phonePlaceholder;
  Gtk::Widget* belowTaxNumber = nullptr;
};

// What the page's flows show and where a save leads: the page's own toasts, and the location it goes to after a save
// with nothing to go back to.
struct ProfileFormPageOptions {
  void (*showError)(Gtk::Widget& context, const std::string& message) = nullptr;
  void (*showInfo)(Gtk::Widget& context, const std::string& message) = nullptr;
  std::string locationAfterSave;
};

// A profile page named "ProfileScreen": the signed-in user's names, phone, country, address, postcode, tax number and
// description over an editor of the page's own, and "Save Changes", off while it saves or a country's defaults
// load. A save asks the editor why it cannot be saved first (shown as an error), then sends it: "Failed to update
// profile: ..." or "Profile updated successfully!", after which the page goes back, or to its location with nothing
// to go back to. A country chosen loads its defaults and shows the load's message. The pages build their own parts
// into `form()` around `addProfileFields`, then `finishPage`. Main loop only; work that ends after the page went
// changes nothing.
class ProfileFormPage : public Gtk::Box {
 public:
  ~ProfileFormPage() override;

 protected:
  ProfileFormPage(platform::ProviderContainer& container, ProfileFormPageOptions options);

  [[nodiscard]] platform::ProviderContainer& container() { return container_; }
  [[nodiscard]] Gtk::Box& form() { return *form_; }
  [[nodiscard]] FormField& taxNumberField() { return *taxNumber_; }
  [[nodiscard]] platform::CancellationScope& scope() { return scope_; }

  // Adds "User ID" over a selectable label "profile_screen_user_id" to `form()`, and returns the label.
  Gtk::Label& addUserIdRow();
  // Adds the fields from the names to the save button to `form()`.
  void addProfileFields(ProfileFieldTexts texts, const ProfileFieldLooks& looks);
  // The form in a vertical scroller, under `header` when one is given.
  void finishPage(Gtk::Widget* header);

  [[nodiscard]] virtual std::optional<std::string> saveRefusal() const = 0;
  [[nodiscard]] virtual platform::Future<void> sendProfile() = 0;
  [[nodiscard]] virtual platform::Future<std::optional<CountryDefaultsLoad>> chooseCountry(
      Country chosen, platform::CancellationToken owner) = 0;
  // After a country's load, before its message shows.
  virtual void countryDefaultsLoaded(const std::optional<CountryDefaultsLoad>& load) = 0;
  virtual void callingCodeChosen(CountryCallingCode code) = 0;
  // After the phone's text changed in its `ProfileFieldTexts`.
  virtual void phoneTyped() {}

 private:
  void countryChanged();
  void save();
  void refreshSaveButton();

  platform::ProviderContainer& container_;
  ProfileFormPageOptions options_;
  bool saving_ = false;
  bool loadingDefaults_ = false;
  // Managed by the page.
  Gtk::Box* form_ = nullptr;
  FormField* taxNumber_ = nullptr;
  Gtk::ComboBoxText* countryChoice_ = nullptr;
  BusyButton* saveButton_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
