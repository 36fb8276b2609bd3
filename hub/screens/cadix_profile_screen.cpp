/*
 * Builds the profile form on the shared form page and keeps the typed state in an editor object
 * apart from the widgets. The texts are bound to the editor by reference, while a chosen country
 * or dialling code reaches it through the overridden hooks. The header, the user id and the tax
 * label take the other path: showUser redraws them from the signed-in user's state when the
 * provider notifies and once a country's defaults have been loaded.
 */
#include "hub/screens/cadix_profile_screen.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/providers/cadix_profile_editor.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {

namespace platform = tessarel::platform;
using tessarel::Country;
using tessarel::User;

CadixProfileScreen::CadixProfileScreen(platform::ProviderContainer& container)
    : ProfileFormPage(container,
                      {.showError = &showErrorToast, .showInfo = &showInfoToast, .locationAfterSave = "/projects"}) {
  // Read once: the fields keep what they were filled with while the header follows the user.
  const platform::AsyncValue<std::shared_ptr<User>>& auth = this->container().read(tessarel::signedInUserStateProvider);
  // Any value the state holds is taken here, whether or not it is settled; with none the editor
  // starts from a null user.
  editor_ = std::make_shared<CadixProfileEditor>(auth.value() ? *auth.value() : nullptr);

  Gtk::Box& form = this->form();
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("profile_screen_title");
  title->set_markup(tessarel::textSpan("Profile Settings", {.namedSize = "x-large", .weight = 700}));
  title->set_xalign(0);
  form.pack_start(*title, false, false);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  header_->set_name("profile_screen_header");
  form.pack_start(*header_, false, false);
  userId_ = &addUserIdRow();
  userId_->set_opacity(0.7);

  // The editor outlives the page's widgets, so its texts may be bound by reference.
  CadixProfileEditor::Texts& texts = editor_->texts;
  addProfileFields({.firstName = texts.firstName,
                    .lastName = texts.lastName,
                    .phone = texts.phone,
                    .address = texts.address,
                    .postcode = texts.postcode,
                    .taxNumber = texts.taxNumber,
                    .description = texts.description},
                   {.country = editor_->country,
                    .callingCode = editor_->callingCode,
                    .namesRequired = true,
                    .phoneLabel = "Phone *",
                    .phonePlaceholder = "Phone number"});
  finishPage(nullptr);
  platform::bindProvider(*header_, this->container(), tessarel::signedInUserStateProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>&) { showUser(); });
  // Needs header_, userId_ and the tax number field, so the first fill waits until all of them
  // have been added.
  showUser();
  show_all();
}

CadixProfileScreen::~CadixProfileScreen() = default;

// Discards the header's children and makes them anew, so it can be called repeatedly. A loading
// state shows an empty avatar and a spinner, a user shows initials and titles, and an error or a
// signed-out state leaves the empty avatar alone.
void CadixProfileScreen::showUser() {
  // A call that comes after the container is disposed leaves the header as it was.
  if (container().isDisposed()) return;
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container().read(tessarel::signedInUserStateProvider);
  // Two levels can be empty: the state may hold no value, and the pointer it holds may be null. A
  // value kept during a reload or beside an error counts as no user too. The plain pointer is
  // borrowed from the state and is not kept past this call.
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
    // A missing and an empty e-mail are treated alike, so no blank line appears under the name.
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
  // These two lie outside the header and are updated in place; without a user the id is cleared
  // and the tax label is worked out for a null user.
  userId_->set_text(user ? user->id.value_or("") : "");
  taxNumberField().setLabel(editor_->taxLabel(user));
}

std::optional<std::string> CadixProfileScreen::saveRefusal() const { return editor_->refusal(); }

platform::Future<void> CadixProfileScreen::sendProfile() { return editor_->save(container()); }

platform::Future<std::optional<tessarel::CountryDefaultsLoad>> CadixProfileScreen::chooseCountry(
    Country chosen, platform::CancellationToken owner) {
  return editor_->chooseCountry(chosen, std::move(owner));
}

// The load itself is not read: the redraw is what brings the tax label in line with the editor
// after the choice.
void CadixProfileScreen::countryDefaultsLoaded(const std::optional<tessarel::CountryDefaultsLoad>&) { showUser(); }

void CadixProfileScreen::callingCodeChosen(tessarel::CountryCallingCode code) { editor_->callingCode = code; }

}  // namespace cadix
