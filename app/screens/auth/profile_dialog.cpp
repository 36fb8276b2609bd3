/*
 * Edits the signed-in user's profile in an overlay dialog. show() reads the account state once and
 * builds the dialog from it, so the fields do not follow later changes of the account. Choosing a
 * country loads its defaults, which affect the tax label and the saved update; Save runs through
 * requestSave() for the checks and save() for the update, which closes the dialog on success. Both
 * coroutines are spawned in scope_ and test their token after waiting, before they touch the
 * dialog again.
 */
#include "app/screens/auth/profile_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/providers/profile/profile_editor.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Turns an empty text into "no value", so that a cleared optional field is passed on as absent and
// not as an empty string.
std::optional<std::string> nonEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

// The order of the last steps matters: the fields are filled with filling_ set, and only then is
// the number entry's signal connected. `close` is called by the Close and Cancel buttons and after
// a successful save, and may destroy the dialog.
ProfileDialog::ProfileDialog(platform::ProviderContainer& container, const AuthState& authState,
                             std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      close_(std::move(close)),
      phone_("Phone", "profile_phone", [this](CountryCallingCode code) {
        callingCode_ = code;
        // phoneTouched_ records a change made by the user, on which telephoneToSave() decides
        // between the stored number and the typed one.
        if (!filling_) phoneTouched_ = true;
      }) {
  set_name("profile_dialog");
  get_style_context()->add_class("background");
  set_size_request(560, -1);
  const std::shared_ptr<User>* user = authState.value();
  if (user) user_ = *user;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_top(16);
  header->set_margin_start(16);
  header->set_margin_end(16);
  avatar_.set_name("profile_avatar");
  avatar_.set_size_request(60, 60);
  // Initials are drawn only for a settled state with a user; while loading or after an error the
  // avatar shows "U". The fields below are filled whenever there is a user, whatever this flag
  // says.
  const bool known = user_ && !authState.isLoading() && !authState.hasError();
  avatar_.set_markup(
      textSpan(known ? initialsOf(user_->name().value_or(""), "U") : "U", {.namedSize = "x-large", .weight = 700}));
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* title = Gtk::make_managed<Gtk::Label>();
  setSizedText(*title, "Profile Settings", 20, true);
  title->set_xalign(0);
  auto* subtitle = Gtk::make_managed<Gtk::Label>("Manage your profile information");
  subtitle->set_xalign(0);
  subtitle->get_style_context()->add_class("dim-label");
  titles->pack_start(*title, false, false);
  titles->pack_start(*subtitle, false, false);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name("profile_close");
  closeButton->set_image_from_icon_name("window-close-symbolic");
  closeButton->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*closeButton, "Close");
  closeButton->set_valign(Gtk::ALIGN_START);
  closeButton->signal_clicked().connect([this] { close_(); });
  header->pack_start(avatar_, false, false);
  header->pack_start(*titles, true, true);
  header->pack_start(*closeButton, false, false);

  countryChoice_.set_name("profile_country");
  // The string form is the id that fill() and countryChanged() work with; the country's code is
  // merely the text on show.
  for (Country country : Country::values()) countryChoice_.append(country.toString(), std::string(country.code()));
  countryChoice_.signal_changed().connect([this] { countryChanged(); });
  description_.set_name("profile_description");
  description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_.set_size_request(-1, 72);
  userId_.set_name("profile_user_id");
  userId_.set_selectable(true);
  userId_.set_xalign(0);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->property_margin() = 16;
  body->pack_start(*makeFieldPair(firstName_, lastName_), false, false);
  body->pack_start(*makeFieldPair(phone_, *makeLabelledField("Country", true, countryChoice_)), false, false);
  address_.set_size_request(320, -1);
  body->pack_start(*makeFieldPair(address_, postcode_, false), false, false);
  body->pack_start(taxNumber_, false, false);
  body->pack_start(*makeLabelledField("Description", false, description_), false, false);
  body->pack_start(*makeLabelledField("User ID", false, userId_), false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The form takes its natural height up to 640 pixels and scrolls vertically beyond that, so the
  // header and footer, packed outside the scroller, stay in view.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(640);
  scroller->add(*body);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_halign(Gtk::ALIGN_END);
  footer->set_margin_top(12);
  footer->set_margin_bottom(12);
  footer->set_margin_end(16);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("profile_cancel");
  cancel->signal_clicked().connect([this] { close_(); });
  saveButton_.get_style_context()->add_class("suggested-action");
  saveButton_.signal_clicked().connect([this] { requestSave(); });
  footer->pack_start(*cancel, false, false);
  footer->pack_start(saveButton_, false, false);

  pack_start(*header, false, false);
  pack_start(*scroller, true, true);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  pack_start(*footer, false, false);

  // Selecting the stored country in fill() emits "changed". Without this flag countryChanged()
  // would take that for the user's choice.
  filling_ = true;
  phone_.setCallingCode(callingCode_);
  if (user_) fill(*user_);
  filling_ = false;
  // Connected after fill(), because setting the number's text there would otherwise mark the
  // telephone as changed and a stored number would no longer be kept as it is.
  phone_.entry().signal_changed().connect([this] { phoneTouched_ = true; });
  refreshTaxLabel();
  show_all();
}

ProfileDialog::~ProfileDialog() = default;

// Expects filling_ to be set by the caller. Missing values become empty fields, so a stored empty
// text and an absent one look the same here.
void ProfileDialog::fill(const User& user) {
  firstName_.setText(user.firstName.value_or(""));
  lastName_.setText(user.lastName.value_or(""));
  address_.setText(user.address.value_or(""));
  description_.get_buffer()->set_text(user.description.value_or(""));
  postcode_.setText(user.postCode.value_or(""));
  taxNumber_.setText(user.taxNumber.value_or(""));
  userId_.set_text(user.id.value_or(""));
  const std::string telephone = user.telephone.value_or("");
  // A telephone that splits is shown as code and national number. One that starts with "+" but
  // does not split is shown whole, and any other form leaves the number entry empty; the stored
  // text is still what gets saved as long as the user leaves the field alone.
  if (const std::optional<CountryCallingCode::Split> split = CountryCallingCode::split(telephone)) {
    callingCode_ = split->code;
    phone_.setText(split->national);
  } else if (telephone.starts_with("+")) {
    phone_.setText(telephone);
  }
  if (user.country && !user.country->empty()) {
    country_ = Country::fromString(*user.country);
    callingCode_ = CountryCallingCode::fromCountryCode(country_->code());
    countryChoice_.set_active_id(country_->toString());
  }
  phone_.setCallingCode(callingCode_);
}

// During a save the busy state alone governs the button. Otherwise it can be pressed unless
// country defaults are still loading, which keeps a save from going out without them.
void ProfileDialog::refreshSaveButton() {
  saveButton_.setBusy(saving_);
  if (!saving_) saveButton_.set_sensitive(!loadingDefaults_);
}

// The name from loaded defaults wins over the one stored with the user, and empty names are
// skipped. A tax name of "VAT" gives "VAT Number"; with no name at all the label is "Tax Number".
void ProfileDialog::refreshTaxLabel() {
  std::string label = "Tax Number";
  if (defaults_ && defaults_->taxName && !defaults_->taxName->empty()) {
    label = *defaults_->taxName + " Number";
  } else if (user_ && user_->taxName && !user_->taxName->empty()) {
    label = *user_->taxName + " Number";
  }
  taxNumber_.setLabel(label);
}

void ProfileDialog::countryChanged() {
  if (filling_) return;
  const std::string id = countryChoice_.get_active_id();
  for (Country country : Country::values()) {
    // Skipping the country already held means that choosing it again starts no further load.
    if (country.toString() != id || (country_ && *country_ == country)) continue;
    // The choice is stored before the load starts, so it stands whether or not the load brings any
    // defaults.
    country_ = country;
    platform::spawn(scope_, loadDefaults(scope_.token(), this, country));
  }
}

platform::Future<void> ProfileDialog::loadDefaults(platform::CancellationToken owner, ProfileDialog* self,
                                                   Country country) {
  self->loadingDefaults_ = true;
  self->refreshSaveButton();
  platform::Future<CountryDefaultsLoad> loading = loadCountryDefaults(country, owner);
  CountryDefaultsLoad load = co_await loading;
  // The dialog may have been destroyed during the wait, so `self` must not be used before this
  // test.
  if (owner.isCancelled()) co_return;
  if (load.defaults) {
    self->defaults_ = std::move(load.defaults);
    self->refreshTaxLabel();
  }
  // A message is independent of the defaults: a load can bring both, either or neither. `failed`
  // only decides whether the message appears as an error or as information.
  if (load.message) {
    if (load.failed) {
      showErrorToast(*self, *load.message);
    } else {
      showInfoToast(*self, *load.message);
    }
  }
  self->loadingDefaults_ = false;
  self->refreshSaveButton();
}

// A stored telephone the user left alone is kept as it is, whatever its form.
std::string ProfileDialog::telephoneToSave() const {
  if (!phoneTouched_ && user_) return user_->telephone.value_or("");
  const std::string number = trimmedText(phone_.text());
  // An empty number is saved as an empty text and not as a bare dialling prefix. With a prefix of
  // "+44", the input " 20123 " becomes "+4420123".
  return number.empty() ? "" : std::string(callingCode_.dialCode()) + number;
}

// The checks run one after another and stop at the first that fails, so the user gets one
// complaint at a time and nothing is sent until all pass.
void ProfileDialog::requestSave() {
  if (saving_) return;
  // A number the user changed is checked at the field; a stored one left alone is saved as it is.
  if (phoneTouched_ && phone_.validate()) return;
  // Trimming first means that a postcode of spaces alone counts as missing.
  if (trimmedText(postcode_.text()).empty()) {
    showErrorToast(*this, "Postcode is required");
    return;
  }
  // save() dereferences country_ without a test of its own and relies on this one.
  if (!country_) {
    showErrorToast(*this, "Country is required");
    return;
  }
  platform::spawn(scope_, save(scope_.token(), this));
}

platform::Future<void> ProfileDialog::save(platform::CancellationToken owner, ProfileDialog* self) {
  self->saving_ = true;
  self->refreshSaveButton();
  ProfileUpdate update;
  update.telephone = self->telephoneToSave();
  update.firstName = trimmedText(self->firstName_.text());
  update.lastName = trimmedText(self->lastName_.text());
  update.address = nonEmpty(trimmedText(self->address_.text()));
  const std::string description = self->description_.get_buffer()->get_text();
  update.description = nonEmpty(trimmedText(description));
  update.postCode = nonEmpty(trimmedText(self->postcode_.text()));
  update.taxNumber = nonEmpty(trimmedText(self->taxNumber_.text()));
  update.country = std::string(self->country_->code());
  // Applied last, when the update already holds the values from the form.
  if (self->defaults_) applyCountryDefaults(update, *self->defaults_);
  try {
    platform::Future<void> updating = self->container_.notifier(authControllerProvider).updateProfile(update);
    co_await updating;
    // If the dialog went away while the update ran, there is nothing left to inform or close, and
    // `self` is no longer valid.
    if (owner.isCancelled()) co_return;
    showInfoToast(*self, "Profile updated successfully!");
    // The toast needs the dialog as its context and so comes before closing. saving_ is reset
    // first as well, because close_() may destroy the dialog and no member may be touched after
    // it.
    self->saving_ = false;
    self->close_();
    co_return;
  } catch (const std::exception& error) {
    if (owner.isCancelled()) co_return;
    showErrorToast(*self, std::string("Failed to update profile: ") + error.what());
  }
  // Reached only after a failure with the dialog still open: the button is released and the fields
  // keep what was typed, so the user can try again.
  self->saving_ = false;
  self->refreshSaveButton();
}

platform::Future<void> ProfileDialog::show(Gtk::Widget& context, platform::ProviderContainer& container,
                                           Closing closing) {
  // The builder keeps a pointer to the container, and the dialog a reference, so the container
  // must outlive the dialog.
  platform::ProviderContainer* held = &container;
  const AuthState state = container.read(authControllerProvider);
  OverlayDialogBuilder<bool> builder = [held, state](OverlayDialogComplete<bool> complete) {
    // Close, Cancel and a successful save all complete with true. The value carries no meaning
    // here, as it is dropped below; the returned future only says that the dialog has ended.
    return std::unique_ptr<Gtk::Widget>(new ProfileDialog(*held, state, [complete] { complete(true); }));
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), {.barrierDismissible = closing == Closing::dismissible});
  co_await shown;
}

}  // namespace tessarel
