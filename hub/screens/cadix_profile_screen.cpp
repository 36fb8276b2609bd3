#include "hub/screens/cadix_profile_screen.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/auth/auth_form_parts.h"
#include "app/services/providers/profile_country_defaults.h"
#include "app/widgets/busy_button.h"
#include "app/widgets/layouts/content_layout.h"
#include "app/widgets/shared/phone_number_field.h"
#include "hub/providers/cadix_profile_editor.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {

namespace platform = tessarel::platform;
using tessarel::Country;
using tessarel::FormField;
using tessarel::User;

CadixProfileScreen::CadixProfileScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("ProfileScreen");
  // Read once: the fields keep what they were filled with while the header follows the user.
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container_.read(tessarel::authControllerProvider);
  editor_ = std::make_shared<CadixProfileEditor>(auth.value() ? *auth.value() : nullptr);
  CadixProfileEditor::Texts& texts = editor_->texts;

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("profile_screen_title");
  title->set_markup(tessarel::textSpan("Profile Settings", {.namedSize = "x-large", .weight = 700}));
  title->set_xalign(0);
  form->pack_start(*title, false, false);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  header_->set_name("profile_screen_header");
  form->pack_start(*header_, false, false);
  userId_ = Gtk::make_managed<Gtk::Label>();
  userId_->set_name("profile_screen_user_id");
  userId_->set_selectable(true);
  userId_->set_xalign(0);
  userId_->set_opacity(0.7);
  form->pack_start(*tessarel::makeLabelledField("User ID", false, *userId_), false, false);

  const auto bind = [](FormField& field, std::string& text) {
    field.setText(text);
    field.entry().signal_changed().connect([&field, &text] { text = field.text(); });
  };
  // The editor outlives the page's widgets, so its texts may be bound by reference.
  auto* firstName = Gtk::make_managed<FormField>("First Name", "profile_screen_first_name", true);
  bind(*firstName, texts.firstName);
  form->pack_start(*firstName, false, false);
  auto* lastName = Gtk::make_managed<FormField>("Last Name", "profile_screen_last_name", true);
  bind(*lastName, texts.lastName);
  form->pack_start(*lastName, false, false);
  auto* phone = Gtk::make_managed<tessarel::PhoneNumberField>(
      "Phone *", "profile_screen_phone", [this](tessarel::CountryCallingCode code) { editor_->callingCode = code; });
  phone->setCallingCode(editor_->callingCode);
  phone->setText(texts.phone);
  phone->entry().set_placeholder_text("Phone number");
  phone->entry().set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  phone->entry().signal_changed().connect([this, phone] { editor_->texts.phone = phone->text(); });
  form->pack_start(*phone, false, false);
  countryChoice_ = Gtk::make_managed<Gtk::ComboBoxText>();
  countryChoice_->set_name("profile_screen_country");
  for (Country country : Country::values()) countryChoice_->append(country.toString(), std::string(country.code()));
  if (editor_->country) countryChoice_->set_active_id(editor_->country->toString());
  countryChoice_->signal_changed().connect([this] { countryChanged(); });
  form->pack_start(*tessarel::makeLabelledField("Country", true, *countryChoice_), false, false);
  auto* address = Gtk::make_managed<FormField>("Address", "profile_screen_address");
  bind(*address, texts.address);
  form->pack_start(*address, false, false);
  auto* postcode = Gtk::make_managed<FormField>("Postcode", "profile_screen_postcode", true);
  bind(*postcode, texts.postcode);
  form->pack_start(*postcode, false, false);
  taxNumber_ = Gtk::make_managed<FormField>("Tax Number", "profile_screen_tax_number");
  bind(*taxNumber_, texts.taxNumber);
  form->pack_start(*taxNumber_, false, false);
  auto* description = Gtk::make_managed<Gtk::TextView>();
  description->set_name("profile_screen_description");
  description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description->set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  description->set_size_request(-1, 66);
  description->get_buffer()->set_text(texts.description);
  description->get_buffer()->signal_changed().connect(
      [this, description] { editor_->texts.description = description->get_buffer()->get_text(); });
  form->pack_start(*tessarel::makeLabelledField("Description", false, *description), false, false);
  saveButton_ = Gtk::make_managed<tessarel::BusyButton>("Save Changes", "profile_screen_save");
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { save(); });
  form->pack_start(*saveButton_, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*Gtk::make_managed<tessarel::ContentLayout>(*form, tessarel::ContentInsets{16, 16, 16, 16}));
  pack_start(*scroller, true, true);
  platform::bindProvider(*header_, container_, tessarel::authControllerProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>&) { showUser(); });
  showUser();
  show_all();
}

CadixProfileScreen::~CadixProfileScreen() = default;

void CadixProfileScreen::showUser() {
  if (container_.isDisposed()) return;
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container_.read(tessarel::authControllerProvider);
  const User* user = auth.value() && !auth.isLoading() && !auth.hasError() ? auth.value()->get() : nullptr;
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  tessarel::discardChildren(*header_);
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_name("profile_screen_initials");
  if (user) {
    initials->set_markup(tessarel::textSpan(tessarel::initialsOf(user->name().value_or(""), "U"),
                                            {.color = theme.colorScheme.onPrimaryContainer, .weight = 700}));
  }
  auto* avatar = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{
      .color = user ? theme.colorScheme.primaryContainer : theme.colorScheme.surfaceVariant, .circle = true});
  avatar->set_name("profile_screen_avatar");
  avatar->set_size_request(56, 56);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  avatar->pack_start(*initials, true, true);
  header_->pack_start(*avatar, false, false);
  if (auth.isLoading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("profile_screen_user_loading");
    spinner->start();
    header_->pack_start(*spinner, false, false);
  } else if (user) {
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    titles->set_valign(Gtk::ALIGN_CENTER);
    auto* name = Gtk::make_managed<Gtk::Label>();
    name->set_name("profile_screen_name");
    name->set_markup(tessarel::textSpan(user->name().value_or("User"), {.namedSize = "large", .weight = 700}));
    name->set_xalign(0);
    titles->pack_start(*name, false, false);
    if (user->email && !user->email->empty()) {
      auto* email = Gtk::make_managed<Gtk::Label>(*user->email);
      email->set_name("profile_screen_email");
      email->set_opacity(0.7);
      email->set_xalign(0);
      titles->pack_start(*email, false, false);
    }
    header_->pack_start(*titles, true, true);
  }
  header_->show_all();
  userId_->set_text(user ? user->id.value_or("") : "");
  taxNumber_->setLabel(editor_->taxLabel(user));
}

void CadixProfileScreen::refreshSaveButton() {
  saveButton_->setBusy(saving_);
  if (!saving_) saveButton_->set_sensitive(!editor_->loadingDefaults);
}

void CadixProfileScreen::countryChanged() {
  const std::string id = countryChoice_->get_active_id();
  for (Country country : Country::values()) {
    if (country.toString() != id) continue;
    platform::spawn(
        scope_,
        [](CadixProfileScreen* self, platform::CancellationToken owner, Country chosen) -> platform::Future<void> {
          platform::Future<std::optional<tessarel::CountryDefaultsLoad>> choosing =
              self->editor_->chooseCountry(chosen, owner);
          if (choosing.isReady() && !self->editor_->loadingDefaults) co_return;
          self->refreshSaveButton();
          const std::optional<tessarel::CountryDefaultsLoad> load = co_await choosing;
          if (owner.isCancelled()) co_return;
          self->refreshSaveButton();
          self->showUser();
          if (load && load->message) {
            if (load->failed) {
              showErrorToast(*self, *load->message);
            } else {
              showInfoToast(*self, *load->message);
            }
          }
        }(this, scope_.token(), country));
  }
}

void CadixProfileScreen::save() {
  if (saving_) return;
  if (const std::optional<std::string> refusal = editor_->refusal()) {
    showErrorToast(*this, *refusal);
    return;
  }
  saving_ = true;
  refreshSaveButton();
  platform::spawn(scope_, [](CadixProfileScreen* self, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<void> saving = self->editor_->save(self->container_);
    const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
    if (owner.isCancelled()) co_return;
    self->saving_ = false;
    self->refreshSaveButton();
    if (failure) {
      showErrorToast(*self, "Failed to update profile: " + tessarel::describeException(failure).text);
      co_return;
    }
    showInfoToast(*self, "Profile updated successfully!");
    // Opened as the first page, it has nothing to go back to: the module's projects then.
    const platform::Navigator navigator = platform::Navigator::of(*self);
    if (navigator.canPop()) {
      navigator.pop();
    } else {
      navigator.go("/projects");
    }
  }(this, scope_.token()));
}

}  // namespace cadix
