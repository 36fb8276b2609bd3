/*
 * Collects the details of a new account, checks them together and sends them to the identity
 * client in two maps, standard and custom attributes. An account that is confirmed at once is
 * reported through `onSignUpSuccess_`; otherwise the verification form takes the place of the
 * layout inside the same box and reports through the same callbacks. Country and phone are linked:
 * choosing a country also sets the calling code, which the phone field can change on its own
 * afterwards.
 */
#include "app/screens/auth/custom_sign_up_form.h"

#include <glib.h>
#include <gtkmm/image.h>

#include <utility>

#include "app/screens/auth/authenticator.h"
#include "app/screens/auth/email_pattern.h"
#include "app/screens/auth/responsive_auth_layout.h"
#include "app/screens/auth/verification_form.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "shared/src/config/config.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {

// Both callbacks are called without a check, here and from the verification form, so neither may
// be empty.
CustomSignUpForm::CustomSignUpForm(std::function<void(const std::string&)> onSignUpSuccess,
                                   std::function<void()> onBackToSignIn)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onSignUpSuccess_(std::move(onSignUpSuccess)),
      onBackToSignIn_(std::move(onBackToSignIn)),
      phone_("Phone", "sign_up_phone", [this](CountryCallingCode code) { callingCode_ = code; }),
      brand_(BrandPanel::signInGradient(), BrandPanel::signInOnGradient(), 36) {
  set_name("custom_sign_up_form");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("x-office-document-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(120);
  brand_.content().pack_start(*icon, false, false);
  brand_.setText("Join the supernatural building assessment revolution");

  auto* title = Gtk::make_managed<Gtk::Label>();
  setSizedText(*title, "Create Account", 24, true);
  title->set_name("sign_up_title");
  title->set_margin_top(16);
  auto* subtitle = Gtk::make_managed<Gtk::Label>("Join the building assessment revolution");
  subtitle->set_opacity(0.7);
  subtitle->set_margin_bottom(16);
  email_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  password_.entry().set_visibility(false);
  confirmation_.entry().set_visibility(false);

  auto* countryLabel = Gtk::make_managed<Gtk::Label>();
  countryLabel->set_xalign(0);
  countryLabel->set_markup(fieldLabelMarkup("Country", true));
  countryField_.set_name("sign_up_country_field");
  countryChoice_.set_name("sign_up_country");
  nameControl(countryChoice_, "Country");
  // The id of an entry is the country's `toString()`, and `chooseCountry` finds the country by it;
  // the display name is just what the user sees.
  for (Country country : Country::values())
    countryChoice_.append(country.toString(), std::string(country.displayName()));
  countryChoice_.set_tooltip_text("Select country");
  countryChoice_.signal_changed().connect([this] { chooseCountry(); });
  countryHint_.set_name("sign_up_country_hint");
  countryHint_.set_halign(Gtk::ALIGN_START);
  countryHint_.set_valign(Gtk::ALIGN_CENTER);
  countryHint_.set_margin_start(12);
  countryHint_.get_style_context()->add_class("dim-label");
  // Keeps later `show_all` calls from bringing the hint back once a country is chosen. For the
  // same reason it has to be shown explicitly on the next line.
  countryHint_.set_no_show_all(true);
  countryHint_.show();
  countryChooser_.add(countryChoice_);
  // The hint lies over the combo box like a placeholder and lets clicks through, so the box
  // beneath still opens.
  addPassThroughOverlay(countryChooser_, countryHint_);
  countryError_.set_name("sign_up_country_error");
  countryError_.set_xalign(0);
  countryError_.get_style_context()->add_class("error");
  countryField_.pack_start(*countryLabel, false, false);
  countryField_.pack_start(countryChooser_, false, false);
  countryField_.pack_start(countryError_, false, false);
  phoneCountryRow_.set_homogeneous(true);
  phoneCountryRow_.pack_start(phone_, true, true);
  phoneCountryRow_.pack_start(countryField_, true, true);

  auto* addressRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // The address expands and the postcode does not, so extra width goes to the address. The minimum
  // widths below, 240 and 120, keep them at two to one when room is short.
  addressRow->pack_start(address_, true, true);
  addressRow->pack_start(postcode_, false, true);
  address_.set_size_request(2 * 120, -1);
  postcode_.set_size_request(120, -1);

  auto* privacy = Gtk::make_managed<Gtk::Button>();
  privacy->set_name("sign_up_privacy_link");
  privacy->set_relief(Gtk::RELIEF_NONE);
  auto* privacyText = Gtk::make_managed<Gtk::Label>();
  privacyText->set_markup("<u>Privacy Policy</u>");
  privacy->add(*privacyText);
  privacy->signal_clicked().connect([this] { (void)openExternalUrl(*this, Config::webAppUrl() + "/privacy-policy"); });
  auto* consent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  consent->set_halign(Gtk::ALIGN_CENTER);
  consent->pack_start(*Gtk::make_managed<Gtk::Label>("By creating an account, you agree to our "), false, false);
  consent->pack_start(*privacy, false, false);
  submit_.makePrimary();

  column_.pack_start(*makeAuthLogo(48, 32), false, false);
  column_.pack_start(*title, false, false);
  column_.pack_start(*subtitle, false, false);
  column_.pack_start(error_, false, false);
  column_.pack_start(*makeFieldPair(firstName_, lastName_), false, false);
  column_.pack_start(email_, false, false);
  column_.pack_start(phoneCountryRow_, false, false);
  column_.pack_start(*addressRow, false, false);
  column_.pack_start(taxNumber_, false, false);
  column_.pack_start(password_, false, false);
  column_.pack_start(confirmation_, false, false);
  column_.pack_start(*consent, false, false);
  column_.pack_start(submit_, false, false);
  column_.pack_start(
      *makeLinkRow("Already have an account? ", "Sign in", "sign_up_sign_in", [this] { onBackToSignIn_(); }), false,
      false);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  column_.show_all();
  // `show_all` has just made the error widgets visible, so hiding them has to come after it. From
  // here on `countryError_` also ignores `show_all`, which leaves its visibility to `validate`.
  error_.hide();
  countryError_.hide();
  countryError_.set_no_show_all(true);
  submit_.signal_clicked().connect([this] { submit(); });
  layout_ = Gtk::make_managed<ResponsiveAuthLayout>(column_, brand_, 500, 400,
                                                    [this](bool desktop) { applyLayout(desktop); });
  pack_start(*layout_, true, true);
  // Shows the layout alone; `show_all` would reach into the children and could undo the hiding
  // above.
  layout_->show();
}

void CustomSignUpForm::applyLayout(bool desktop) {
  column_.set_margin_start(desktop ? 48 : 24);
  column_.set_margin_end(desktop ? 48 : 24);
  phoneCountryRow_.set_orientation(desktop ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  // Side by side, phone and country get equal widths. Stacked, the same setting would force equal
  // heights, so it is switched off.
  phoneCountryRow_.set_homogeneous(desktop);
}

// Looks the country up by its id. With nothing chosen the id is empty, no country matches it, and
// `country_` keeps its value.
void CustomSignUpForm::chooseCountry() {
  const std::string id = countryChoice_.get_active_id();
  for (Country country : Country::values()) {
    if (country.toString() != id) continue;
    country_ = country;
    // Replaces a calling code picked earlier in the phone field. The member and the field are set
    // together so that the code shown is the one `submit` sends.
    callingCode_ = CountryCallingCode::fromCountryCode(country.code());
    phone_.setCallingCode(callingCode_);
  }
  countryHint_.set_visible(!country_);
}

// Goes through the checks without stopping at the first failure, so the user sees the messages
// together. `valid` starts true and is only ever lowered. Names, address and tax number have no
// check here, because `submit` leaves them out when empty.
bool CustomSignUpForm::validate() {
  bool valid = true;
  auto check = [&valid](FormField& field, std::optional<std::string> message) {
    field.setError(message);
    if (message) valid = false;
  };
  const std::string email = email_.text();
  check(email_, email.empty()          ? std::optional<std::string>("Email is required")
                : !isValidEmail(email) ? std::optional<std::string>("Enter a valid email")
                                       : std::nullopt);
  // The sense is reversed here: a true result from the phone field means it has an error.
  if (phone_.validate()) valid = false;
  check(postcode_, postcode_.text().empty() ? std::optional<std::string>("Postcode is required") : std::nullopt);
  countryError_.set_text("Country is required");
  countryError_.set_visible(!country_);
  if (!country_) valid = false;
  const std::string password = password_.text();
  // The length is counted in characters: "pässwor" takes 8 bytes but has 7 characters, so it is
  // refused. The empty case comes first to get its own message.
  check(password_, password.empty() ? std::optional<std::string>("Password is required")
                   : g_utf8_strlen(password.c_str(), -1) < 8
                       ? std::optional<std::string>("Password must be at least 8 characters")
                       : std::nullopt);
  const std::string confirmation = confirmation_.text();
  // An empty confirmation is reported as missing rather than as a mismatch, even when the password
  // is empty too.
  check(confirmation_, confirmation.empty()       ? std::optional<std::string>("Please confirm your password")
                       : confirmation != password ? std::optional<std::string>("Passwords do not match")
                                                  : std::nullopt);
  return valid;
}

// The order matters: `validate` has to succeed before the attributes are built, because `country_`
// is dereferenced below without another check.
void CustomSignUpForm::submit() {
  if (submit_.busy() || !validate()) return;
  // This one form of the address serves as the username, as the email attribute and as the value
  // given to the callbacks.
  const std::string email = lowerCaseAscii(trimmedText(email_.text()));
  std::map<std::string, std::string> attributes{{"email", email}};
  // An optional name is left out when blank, so no empty attribute is sent.
  if (std::string first = trimmedText(firstName_.text()); !first.empty()) attributes["given_name"] = first;
  if (std::string last = trimmedText(lastName_.text()); !last.empty()) attributes["family_name"] = last;
  // The number is joined directly to the dial code: if that is "+44", the entry "7700900123" is
  // sent as "+447700900123". Without a calling code the number would be incomplete, so it is left
  // out.
  if (std::string phone = trimmedText(phone_.text()); !phone.empty() && callingCode_) {
    attributes["phone_number"] = std::string(callingCode_->dialCode()) + phone;
  }
  if (!address_.text().empty()) attributes["address"] = trimmedText(address_.text());
  // Goes in its own map because the identity client takes custom attributes apart from the
  // standard ones. The country is sent as its code, not its display name.
  std::map<std::string, std::string> custom{{"country", std::string(country_->code())},
                                            {"postCode", trimmedText(postcode_.text())}};
  if (!taxNumber_.text().empty()) custom["taxNumber"] = trimmedText(taxNumber_.text());
  platform::spawn(scope_,
                  signUp(scope_.token(), this, email, password_.text(), std::move(attributes), std::move(custom)));
}

platform::Future<void> CustomSignUpForm::signUp(platform::CancellationToken owner, CustomSignUpForm* self,
                                                std::string email, std::string password,
                                                std::map<std::string, std::string> attributes,
                                                std::map<std::string, std::string> customAttributes) {
  // Lives in the coroutine so that the pointer passed below stays valid until the call ends.
  platform::SignUpResult result;
  platform::Future<bool> signingUp = runFormCall<platform::SignUpResult>(
      owner, &self->submit_, &self->error_,
      [email, password, attributes, customAttributes] {
        return Authenticator::identity()->signUp(
            {.username = email, .password = password, .attributes = attributes, .customAttributes = customAttributes});
      },
      &result);
  // False means the call failed or the form is gone, so `self` is not used any more.
  if (!co_await signingUp) co_return;
  if (result.userConfirmed) {
    self->onSignUpSuccess_(email);
    co_return;
  }
  self->showVerification(email);
}

// The layout is hidden, not removed, so its widgets and the members they show stay in place under
// the verification form.
void CustomSignUpForm::showVerification(const std::string& email) {
  layout_->hide();
  // The first callback copies `email`, since the parameter refers to a string of the finished
  // sign-up coroutine. Capturing `this` works because the verification form is a child of this
  // box.
  auto* verification = Gtk::make_managed<VerificationForm>(
      email, [this, email] { onSignUpSuccess_(email); }, [this] { onBackToSignIn_(); });
  pack_start(*verification, true, true);
  verification->show();
}

}  // namespace tessarel
