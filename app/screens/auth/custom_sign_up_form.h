#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/auth/brand_panel.h"
#include "app/widgets/shared/phone_number_field.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace tessarel {

class ResponsiveAuthLayout;

// The application's account creation: name, e-mail, phone, country, address, postcode, tax number and password,
// checked only on "Create Account", then one sign-up with the identity client that carries them as user attributes
// (the password exactly as typed). A confirmed account is reported to `onSignUpSuccess` with the e-mail trimmed and
// in lower case; one that needs its code shows the VerificationForm in place of the form. Main loop only; work that
// ends after destruction changes nothing. Named "custom_sign_up_form".
class CustomSignUpForm : public Gtk::Box {
 public:
  CustomSignUpForm(std::function<void(const std::string& email)> onSignUpSuccess, std::function<void()> onBackToSignIn);

 private:
  [[nodiscard]] static platform::Future<void> signUp(platform::CancellationToken owner, CustomSignUpForm* self,
                                                     std::string email, std::string password,
                                                     std::map<std::string, std::string> attributes,
                                                     std::map<std::string, std::string> customAttributes);
  [[nodiscard]] bool validate();
  void submit();
  void chooseCountry();
  void showVerification(const std::string& email);
  void applyLayout(bool desktop);

  std::function<void(const std::string&)> onSignUpSuccess_;
  std::function<void()> onBackToSignIn_;
  std::optional<Country> country_;
  std::optional<CountryCallingCode> callingCode_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  ErrorBox error_{"sign_up_error"};
  FormField firstName_{"First Name", "sign_up_first_name"};
  FormField lastName_{"Last Name", "sign_up_last_name"};
  FormField email_{"Email", "sign_up_email", true};
  PhoneNumberField phone_;
  Gtk::Box countryField_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ComboBoxText countryChoice_;
  // The closed chooser's hint, over it until a country is chosen.
  Gtk::Overlay countryChooser_;
  Gtk::Label countryHint_{"Select country"};
  Gtk::Label countryError_;
  Gtk::Box phoneCountryRow_{Gtk::ORIENTATION_HORIZONTAL, 12};
  FormField address_{"Address", "sign_up_address"};
  FormField postcode_{"Postcode", "sign_up_postcode", true};
  FormField taxNumber_{"Tax Number (Optional)", "sign_up_tax_number"};
  FormField password_{"Password", "sign_up_password", true};
  FormField confirmation_{"Confirm Password", "sign_up_confirm_password", true};
  BusyButton submit_{"Create Account", "sign_up_button"};
  BrandPanel brand_;
  ResponsiveAuthLayout* layout_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
