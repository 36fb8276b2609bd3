#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/shared/phone_number_field.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class User;

// The signed-in user's own profile in a modal dialog, filled once from the auth state it is given: names, phone,
// country, address, postcode, tax number and description, saved through the authentication controller after the
// postcode and country checks. Choosing a country loads its default settings, which the next save sends. A phone
// number the user did not touch is saved as it was stored. Main loop only; work that ends after the dialog closed
// changes nothing. Named "profile_dialog".
class ProfileDialog : public Gtk::Box {
 public:
  using AuthState = platform::AsyncValue<std::shared_ptr<User>>;

  ProfileDialog(platform::ProviderContainer& container, const AuthState& authState, std::function<void()> close);
  ~ProfileDialog() override;

  // Whether a tap outside the dialog closes it: the sign-in landing insists on the profile, the account menu does not.
  enum class Closing { onlyByItsButtons, dismissible };

  // Shows the dialog over the nearest overlay of `context` and completes when it is closed. `container` must outlive
  // it.
  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                   Closing closing = Closing::onlyByItsButtons);

 private:
  [[nodiscard]] static platform::Future<void> loadDefaults(platform::CancellationToken owner, ProfileDialog* self,
                                                           Country country);
  [[nodiscard]] static platform::Future<void> save(platform::CancellationToken owner, ProfileDialog* self);
  void fill(const User& user);
  void countryChanged();
  void requestSave();
  void refreshSaveButton();
  void refreshTaxLabel();
  [[nodiscard]] std::string telephoneToSave() const;

  platform::ProviderContainer& container_;
  std::function<void()> close_;
  std::shared_ptr<User> user_;
  std::optional<Country> country_;
  CountryCallingCode callingCode_ = CountryCallingCode::au;
  std::optional<DefaultConfigs> defaults_;
  bool saving_ = false;
  bool loadingDefaults_ = false;
  bool phoneTouched_ = false;
  bool filling_ = false;
  Gtk::Label avatar_;
  FormField firstName_{"First Name", "profile_first_name"};
  FormField lastName_{"Last Name", "profile_last_name"};
  PhoneNumberField phone_;
  Gtk::ComboBoxText countryChoice_;
  FormField address_{"Address", "profile_address"};
  FormField postcode_{"Postcode", "profile_postcode", true};
  FormField taxNumber_{"Tax Number", "profile_tax_number"};
  Gtk::TextView description_;
  Gtk::Label userId_;
  BusyButton saveButton_{"Save Changes", "profile_save"};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
