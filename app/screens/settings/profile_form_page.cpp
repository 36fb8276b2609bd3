/*
 * Builds the form that profile pages share and runs its two flows, choosing a country and saving.
 * The fields write what is typed straight into strings lent by the derived page, so a save reads
 * nothing back from the widgets. A derived constructor adds its parts, calls `addProfileFields`,
 * then `finishPage`; the save button and the tax number field do not exist before the middle step.
 * Both flows run as coroutines in the page's scope and meet in two flags, from which
 * `refreshSaveButton` sets the button.
 */
#include "app/screens/settings/profile_form_page.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <utility>

#include "app/widgets/shared/phone_number_field.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/content_layout.h"

namespace tessarel {

// The form box is made here but not packed, so a derived constructor can fill it before
// `finishPage` places it.
ProfileFormPage::ProfileFormPage(platform::ProviderContainer& container, ProfileFormPageOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), options_(std::move(options)) {
  set_name("ProfileScreen");
  form_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
}

ProfileFormPage::~ProfileFormPage() = default;

Gtk::Label& ProfileFormPage::addUserIdRow() {
  auto* userId = Gtk::make_managed<Gtk::Label>();
  userId->set_name("profile_screen_user_id");
  // Lets the user mark and copy the id, which cannot be edited.
  userId->set_selectable(true);
  userId->set_xalign(0);
  form_->pack_start(*makeLabelledField("User ID", false, *userId), false, false);
  return *userId;
}

// `texts` is a copy, but its members are references: the handlers below capture the strings
// themselves, and stay valid after this call returns for as long as the strings live.
void ProfileFormPage::addProfileFields(ProfileFieldTexts texts, const ProfileFieldLooks& looks) {
  const auto bind = [](FormField& field, std::string& text) {
    // Filled before the handler is connected, so the opening text does not count as typing.
    field.setText(text);
    field.entry().signal_changed().connect([&field, &text] { text = field.text(); });
  };
  auto* firstName = Gtk::make_managed<FormField>("First Name", "profile_screen_first_name", looks.namesRequired);
  bind(*firstName, texts.firstName);
  form_->pack_start(*firstName, false, false);
  auto* lastName = Gtk::make_managed<FormField>("Last Name", "profile_screen_last_name", looks.namesRequired);
  bind(*lastName, texts.lastName);
  form_->pack_start(*lastName, false, false);
  auto* phone = Gtk::make_managed<PhoneNumberField>(looks.phoneLabel, "profile_screen_phone",
                                                    [this](CountryCallingCode code) { callingCodeChosen(code); });
  phone->setCallingCode(looks.callingCode);
  // Set before the handler below is connected; otherwise filling the field would reach
  // `phoneTyped` as if the user had edited the number.
  phone->setText(texts.phone);
  if (!looks.phonePlaceholder.empty()) {
    phone->entry().set_placeholder_text(looks.phonePlaceholder);
    phone->entry().set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  }
  phone->entry().signal_changed().connect([this, phone, &text = texts.phone] {
    // The string is written first, so that `phoneTyped` already finds the new number in it.
    text = phone->text();
    phoneTyped();
  });
  form_->pack_start(*phone, false, false);
  countryChoice_ = Gtk::make_managed<Gtk::ComboBoxText>();
  countryChoice_->set_name("profile_screen_country");
  // The row's id is `toString()` and its visible text is the code; `countryChanged` turns the id
  // back into a `Country`.
  for (Country country : Country::values()) countryChoice_->append(country.toString(), std::string(country.code()));
  // Chosen before the handler is connected, so opening the page does not load this country's
  // defaults as if the user had just picked it.
  if (looks.country) countryChoice_->set_active_id(looks.country->toString());
  countryChoice_->signal_changed().connect([this] { countryChanged(); });
  form_->pack_start(*makeLabelledField("Country", true, *countryChoice_), false, false);
  auto* address = Gtk::make_managed<FormField>("Address", "profile_screen_address");
  bind(*address, texts.address);
  form_->pack_start(*address, false, false);
  auto* postcode = Gtk::make_managed<FormField>("Postcode", "profile_screen_postcode", true);
  bind(*postcode, texts.postcode);
  form_->pack_start(*postcode, false, false);
  taxNumber_ = Gtk::make_managed<FormField>("Tax Number", "profile_screen_tax_number");
  bind(*taxNumber_, texts.taxNumber);
  form_->pack_start(*taxNumber_, false, false);
  if (looks.belowTaxNumber) form_->pack_start(*looks.belowTaxNumber, false, false);
  auto* description = Gtk::make_managed<Gtk::TextView>();
  description->set_name("profile_screen_description");
  description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // -1 leaves the width to the layout; 66 is the least height in pixels.
  description->set_size_request(-1, 66);
  description->get_buffer()->set_text(texts.description);
  description->get_buffer()->signal_changed().connect(
      [description, &text = texts.description] { text = description->get_buffer()->get_text(); });
  form_->pack_start(*makeLabelledField("Description", false, *description), false, false);
  saveButton_ = Gtk::make_managed<BusyButton>("Save Changes", "profile_screen_save");
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { save(); });
  form_->pack_start(*saveButton_, false, false);
}

void ProfileFormPage::finishPage(Gtk::Widget* header) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Fixed insets: spacing that follows the width would lay the page out again just as the window crosses the mobile
  // width, while the shell's bar still holds its wide minimum, and so hold the window wider.
  scroller->add(*Gtk::make_managed<ContentLayout>(*form_, ContentInsets{16, 16, 16, 16}));
  // Packed outside the scroller, so the header stays in place while the form scrolls.
  if (header) pack_start(*header, false, false);
  pack_start(*scroller, true, true);
}

// Call after either flag changes. A save that ends while a country still loads gives `saving_`
// false and `loadingDefaults_` true, so the button stops being busy but stays insensitive until
// the load ends.
void ProfileFormPage::refreshSaveButton() {
  saveButton_->setBusy(saving_);
  if (!saving_) saveButton_->set_sensitive(!loadingDefaults_);
}

void ProfileFormPage::countryChanged() {
  const std::string id = countryChoice_->get_active_id();
  for (Country country : Country::values()) {
    if (country.toString() != id) continue;
    // The coroutine lambda takes its values as parameters, which are copied into its frame.
    // Captures would live in the temporary lambda, gone once this statement ends, while the
    // coroutine may still be waiting.
    platform::spawn(
        scope_, [](ProfileFormPage* self, platform::CancellationToken owner, Country chosen) -> platform::Future<void> {
          platform::Future<std::optional<CountryDefaultsLoad>> choosing = self->chooseCountry(chosen, owner);
          // With a future that is already done the button is left alone, and neither
          // `countryDefaultsLoaded` nor a message follows.
          if (choosing.isReady()) co_return;
          self->loadingDefaults_ = true;
          self->refreshSaveButton();
          const std::optional<CountryDefaultsLoad> load = co_await choosing;
          // The page may have gone during the wait, so the token is checked before `self` is
          // touched again.
          if (owner.isCancelled()) co_return;
          self->loadingDefaults_ = false;
          self->refreshSaveButton();
          self->countryDefaultsLoaded(load);
          if (load && load->message)
            (load->failed ? self->options_.showError : self->options_.showInfo)(*self, *load->message);
        }(this, scope_.token(), country));
  }
}

void ProfileFormPage::save() {
  if (saving_) return;
  // Asked before any flag is set, so a refused save leaves the button as it was and sends nothing.
  if (const std::optional<std::string> refusal = saveRefusal()) {
    options_.showError(*this, *refusal);
    return;
  }
  saving_ = true;
  refreshSaveButton();
  platform::spawn(scope_, [](ProfileFormPage* self, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<void> saving = self->sendProfile();
    // Takes an exception as a value instead of letting it leave the coroutine; the lines below
    // then run after a failure too, and the button does not stay busy.
    const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
    if (owner.isCancelled()) co_return;
    self->saving_ = false;
    self->refreshSaveButton();
    if (failure) {
      // Returns without navigating, so the typed texts stay on the page for another try.
      self->options_.showError(*self, "Failed to update profile: " + describeException(failure).text);
      co_return;
    }
    self->options_.showInfo(*self, "Profile updated successfully!");
    // Opened by replacing the location, or as the first page, the page may have nothing to go back to.
    const platform::Navigator navigator = platform::Navigator::of(*self);
    // Leaving comes last: the message above still needs the page as its context, and nothing uses
    // `self` once the navigator has moved.
    if (navigator.canPop()) {
      navigator.pop();
    } else {
      navigator.go(self->options_.locationAfterSave);
    }
  }(this, scope_.token()));
}

}  // namespace tessarel
