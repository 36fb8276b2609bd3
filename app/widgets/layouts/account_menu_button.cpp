/*
 * Builds the account button's face and, on a press, its popover menu. Avatar and identity tile are
 * bound separately to `authControllerProvider`, so a change of user redraws labels without
 * rebuilding the button. They treat a reload differently: the avatar falls back at once, while the
 * tile keeps the last known user. The menu is assembled anew for each press, and its entries act
 * through the button that opened it.
 */
#include "app/widgets/layouts/account_menu_button.h"

#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <functional>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/widgets/navigation/calibration_onboarding_dot.h"
#include "app/widgets/navigation/global_nav_item.h"
#include "app/widgets/navigation/sign_out.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/utils/initials.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// One entry of the menu: it closes the menu, then acts.
Gtk::Button* makeMenuEntry(const std::string& name, const std::string& icon, const std::string& label,
                           std::function<void()> action) {
  auto* entry = Gtk::make_managed<Gtk::Button>();
  entry->set_name(name);
  entry->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*makeMaterialIcon(icon, 16), false, false);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(label), false, false);
  entry->add(*row);
  // The handler owns the moved action, so the action lives as long as the entry's connection.
  // Closing comes first, so that a page or dialog the action opens does not appear beneath the
  // menu.
  entry->signal_clicked().connect([entry, action = std::move(action)] {
    closeAnchoredPopover(*entry);
    action();
  });
  return entry;
}

// The user the identity tile shows: the loaded one, or the last known while it reloads or failed to.
std::shared_ptr<User> shownUser(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  // A missing value and a stored null pointer both come out as null, so callers need a single
  // test.
  const std::shared_ptr<User>* user = state.value();
  return user ? *user : nullptr;
}

// Trimming removes the space left by a missing part: no first name and "Ada" as last name give
// "Ada", and two missing names give an empty string.
std::string fullName(const User& user) {
  const std::string name = user.firstName.value_or("") + " " + user.lastName.value_or("");
  return std::string(trimText(name));
}

}  // namespace

Gtk::Widget* makeAccountAvatar(platform::ProviderContainer& container) {
  auto* avatar = Gtk::make_managed<Gtk::Label>();
  avatar->set_name("account_menu_initials");
  avatar->get_style_context()->add_class("chrome-avatar");
  avatar->set_size_request(32, 32);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  // The binding is made on the avatar itself, whose raw pointer the callback captures.
  platform::bindProvider(
      *avatar, container, authControllerProvider, [avatar](const platform::AsyncValue<std::shared_ptr<User>>& state) {
        // Loading and error are tested before the value, since a state may still carry the
        // previous user during either.
        const std::shared_ptr<User> user = state.isLoading() || state.hasError() ? nullptr : shownUser(state);
        const std::string initials = initialsOf(user ? user->name().value_or("") : "", "U");
        avatar->set_markup(textSpan(initials, {.points = 9, .weight = 700}));
      });
  return avatar;
}

AccountMenuButton::AccountMenuButton(platform::ProviderContainer& container, bool identity,
                                     ProfileDialogOpener openProfile)
    : container_(container), identity_(identity), openProfile_(std::move(openProfile)) {
  set_name("account_menu_button");
  nameIconControl(*this, "Account");
  set_relief(Gtk::RELIEF_NONE);
  get_style_context()->add_class("chrome-button");
  // Needs `container_` and `identity_` already set, as both decide what the face holds.
  buildFace();
  signal_clicked().connect([this] { openMenu(); });
}

void AccountMenuButton::openMenu() {
  auto* card = Gtk::make_managed<Gtk::Frame>();
  card->set_name("account_menu");
  card->get_style_context()->add_class("card");
  card->get_style_context()->add_class("background");
  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  entries->property_margin() = 4;
  entries->pack_start(*makeMenuEntry("account_menu_profile", "person", "Profile Settings", [this] { showProfile(); }),
                      false, false);
  entries->pack_start(*makeMenuEntry("account_menu_settings", "settings", "Settings",
                                     [this] { platform::Navigator::of(*this).go(kSettingsLocation); }),
                      false, false);
  entries->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 8);
  auto* signOut =
      makeMenuEntry("account_menu_sign_out", "logout", "Sign Out", [this] { signOutFrom(*this, container_); });
  signOut->get_style_context()->add_class("danger-entry");
  entries->pack_start(*signOut, false, false);
  card->add(*entries);
  // The popover's work is spawned in this button's scope because the card is anchored to the
  // button and its entries capture `this`.
  platform::spawn(platform::widgetScope(*this), showAnchoredPopover(*this, *card));
}

void AccountMenuButton::showProfile() {
  // An empty opener must take the page route, since calling an empty std::function throws. The
  // width is tested at each press, so a resized window changes the choice without a rebuild.
  if (isMobile(*this) || !openProfile_) {
    platform::Navigator::of(*this).go(kProfileLocation);
  } else {
    openProfile_(*this);
  }
}

void AccountMenuButton::buildFace() {
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  face->pack_start(*Gtk::make_managed<CalibrationOnboardingDot>(container_, *makeAccountAvatar(container_)), false,
                   false);
  // Without the identity tile the face is the avatar alone, with no margin, no text labels and no
  // second binding.
  if (identity_) {
    face->property_margin() = 8;
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    texts->set_valign(Gtk::ALIGN_CENTER);
    auto* name = Gtk::make_managed<Gtk::Label>();
    name->set_name("account_menu_name");
    name->set_xalign(0);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    // Keeps the show_all at the end of this method from revealing an empty name; only the binding
    // below decides whether the label is visible.
    name->set_no_show_all(true);
    auto* email = Gtk::make_managed<Gtk::Label>();
    email->set_name("account_menu_email");
    email->set_xalign(0);
    email->set_ellipsize(Pango::ELLIPSIZE_END);
    email->get_style_context()->add_class("chrome-muted");
    texts->pack_start(*name, false, false);
    texts->pack_start(*email, false, false);
    // The texts take the width left beside the avatar, and within it a long name or address is
    // ellipsized.
    face->pack_start(*texts, true, true);
    // Bound on the box that holds both labels, whose raw pointers the callback captures.
    platform::bindProvider(*texts, container_, authControllerProvider,
                           [name, email](const platform::AsyncValue<std::shared_ptr<User>>& state) {
                             const std::shared_ptr<User> user = shownUser(state);
                             // During a first load there is nobody to show, so the labels stay
                             // untouched. A failure without a known user goes on and clears them.
                             if (!user && state.isLoading()) return;
                             const std::string shownName = user ? fullName(*user) : "";
                             name->set_markup(textSpan(shownName, {.namedSize = "smaller", .weight = 500}));
                             // A user without names leaves this label hidden, so the address
                             // stands alone in the tile instead of below a blank line.
                             name->set_visible(!shownName.empty());
                             email->set_markup(textSpan(user ? user->email.value_or("") : "", {.points = 8}));
                           });
  }
  add(*face);
  // Shows the face and its children only; whether the button itself is visible is left to its
  // owner.
  face->show_all();
}

}  // namespace tessarel
