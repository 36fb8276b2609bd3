/*
 * Fills a sliding revealer with the drawer's header, its list of destinations and its account
 * entries. The whole content is thrown away and built again whenever the signed-in user, the
 * preferences or the location change, so the entries need no updating of their own; the tickets
 * entry is the exception and follows its provider directly. Provider changes are gathered through
 * a pending flag and a deferred call, while a new location rebuilds at once. Entries that lead to
 * a page navigate and then close the drawer; those that open something over the page close it
 * first.
 */
#include "app/widgets/navigation/mobile_navigation_menu.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <functional>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/widgets/navigation/calibration_onboarding_dot.h"
#include "app/widgets/navigation/global_nav_item.h"
#include "app/widgets/navigation/help_wiki.h"
#include "app/widgets/navigation/sign_out.h"
#include "app/widgets/navigation/system_notification_drawer_tile.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chrome_gradient_surface.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// `dotFrom`: the icon carries the calibration onboarding dot of that container.
Gtk::Button* makeEntry(const std::string& name, const std::string& icon, const std::string& label, bool active,
                       std::function<void()> onTap, platform::ProviderContainer* dotFrom = nullptr) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameControl(*button, label);
  button->set_relief(Gtk::RELIEF_NONE);
  // The class gives the entry its highlight; the heavier text weight below marks it a second time.
  if (active) button->get_style_context()->add_class("active");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_margin_start(8);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  Gtk::Widget* glyph = makeMaterialIcon(icon, 24);
  // The dot's widget takes the icon as its child and stands in its place in the row.
  if (dotFrom) glyph = Gtk::make_managed<CalibrationOnboardingDot>(*dotFrom, *glyph);
  row->pack_start(*glyph, false, false);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup(textSpan(label, {.weight = active ? 600 : 400}));
  text->set_xalign(0);
  row->pack_start(*text, true, true);
  button->add(*row);
  button->signal_clicked().connect(std::move(onTap));
  return button;
}

Gtk::Widget* makeInitialsAvatar(const std::optional<std::string>& name) {
  auto* avatar = Gtk::make_managed<Gtk::Label>();
  avatar->set_name("drawer_initials_avatar");
  avatar->get_style_context()->add_class("chrome-avatar");
  avatar->set_size_request(64, 64);
  avatar->set_halign(Gtk::ALIGN_START);
  // "U" is handed over as the fallback for a name that yields no initials; no user and no name
  // both arrive here as an empty string.
  avatar->set_markup(textSpan(initialsOf(name.value_or(""), "U"), {.points = 18, .weight = 700}));
  return avatar;
}

}  // namespace

MobileNavigationMenu::MobileNavigationMenu(platform::ProviderContainer& container, std::string location,
                                           NavigationChromeParts parts)
    : container_(container), location_(std::move(location)), parts_(std::move(parts)) {
  set_name("mobile_navigation_menu");
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT);
  set_transition_duration(250);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_FILL);
  // The drawer starts closed: the content is built and shown inside the revealer but stays out of
  // sight until open().
  set_reveal_child(false);
  panel_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  panel_->set_name("mobile_navigation_drawer");
  panel_->set_size_request(kWidth, -1);
  panel_->get_style_context()->add_class("background");
  add(*panel_);
  // Several of these may change in one turn: the drawer is rebuilt once, after them.
  const auto refresh = [this](const auto&) {
    // A rebuild is already queued and will read the latest values, so further changes need nothing
    // more.
    if (pending_) return;
    pending_ = true;
    // Tied to scope_, a member, because the callback uses this.
    platform::runLater(scope_, [this] {
      if (pending_) rebuild();  // unless a rebuild came in between
    });
  };
  platform::bindProvider(*this, container_, authControllerProvider, refresh);
  platform::bindProvider(*this, container_, uIPreferencesControllerProvider, refresh);
  // Builds the content straight away, so the drawer is complete before any deferred call runs.
  rebuild();
  show_all();
}

void MobileNavigationMenu::setLocation(std::string location) {
  // The same location would give the same entries, so the cost of a rebuild is spared.
  if (location == location_) return;
  location_ = std::move(location);
  rebuild();
}

void MobileNavigationMenu::open() { set_reveal_child(true); }
void MobileNavigationMenu::close() { set_reveal_child(false); }
// This is the state aimed at, not the animation's: it turns false as soon as close() is called,
// while the panel is still sliding out.
bool MobileNavigationMenu::isOpen() const { return get_reveal_child(); }

MobileNavigationMenu::~MobileNavigationMenu() = default;

void MobileNavigationMenu::rebuild() {
  // Cleared first, so that a queued call finds nothing left to do after a rebuild made directly by
  // setLocation().
  pending_ = false;
  // The new content is packed into the same panel, so without this each rebuild would add a second
  // header and list below the first.
  discardChildren(*panel_);
  const auto& preferences = container_.read(uIPreferencesControllerProvider);
  // While the preferences have no value, the defaults give the header its gradient.
  const AppUIPreferences shown = preferences.value() ? *preferences.value() : AppUIPreferences{};
  const std::shared_ptr<User>* user = container_.read(authControllerProvider).value();
  // A copy of the shared pointer keeps the user alive during the build. It is null both when the
  // provider has no value yet and when its value is no user, and the header treats the two alike.
  const std::shared_ptr<User> signedIn = user ? *user : nullptr;

  auto* header = Gtk::make_managed<ChromeGradientSurface>(shown.getActiveGradient());
  header->get_style_context()->add_class("chrome-foreground");
  auto* headerContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  headerContent->property_margin() = 24;
  const std::optional<std::string> name = signedIn ? signedIn->name() : std::nullopt;
  headerContent->pack_start(*makeInitialsAvatar(name), false, false, 0);
  auto* nameLabel = Gtk::make_managed<Gtk::Label>();
  nameLabel->set_name("drawer_user_name");
  nameLabel->set_xalign(0);
  nameLabel->set_margin_top(12);
  // A missing name and an empty one both show as "User".
  nameLabel->set_markup(textSpan(name && !name->empty() ? *name : "User", {.points = 14, .weight = 700}));
  headerContent->pack_start(*nameLabel, false, false);
  if (signedIn && signedIn->email) {
    // Set as plain text and not as markup, so the address needs no escaping.
    auto* email = Gtk::make_managed<Gtk::Label>(*signedIn->email);
    email->set_name("drawer_user_email");
    email->set_xalign(0);
    email->set_margin_top(4);
    // Long addresses are cut with an ellipsis, as the label would otherwise ask for more than the
    // panel's width.
    email->set_ellipsize(Pango::ELLIPSIZE_END);
    email->get_style_context()->add_class("chrome-muted");
    headerContent->pack_start(*email, false, false);
  }
  header->pack_start(*headerContent, false, false);
  panel_->pack_start(*header, false, false);

  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  list->set_margin_top(8);
  list->set_margin_bottom(8);
  // Makes a handler that owns its copy of the route: the loop's items are gone by the time an
  // entry is clicked.
  const auto goThenClose = [this](std::string route) {
    return [this, route = std::move(route)] {
      platform::Navigator::of(*this).go(route);
      close();
    };
  };
  // The list is read anew at each rebuild, and location_ decides which entry is marked active.
  for (const GlobalNavItem& item : globalNavigationItems()) {
    list->pack_start(*makeEntry("drawer_item_" + item.route, item.icon, item.label, isNavItemActive(item, location_),
                                goThenClose(item.route)),
                     false, false);
  }
  // Only for an account with a ticket project; nothing while that is being found out or could not be.
  auto* tickets = makeEntry("drawer_tickets", "confirmation_number", "My Tickets",
                            location_.starts_with(kTicketsLocation), goThenClose(kTicketsLocation));
  // The list's show_all() skips a widget kept hidden, and so its icon and label: they are shown now.
  tickets->show_all();
  // Hidden until the provider reports true, and kept out of show_all(), which runs on the whole
  // panel at the end of this method and would otherwise reveal the entry.
  tickets->hide();
  tickets->set_no_show_all(true);
  // Bound to the entry and not to the menu, as the handler holds a pointer to this very widget,
  // which the next rebuild discards.
  platform::bindProvider(
      *tickets, container_, ticketProjectFoundProvider,
      [tickets](const platform::AsyncValue<bool>& found) { tickets->set_visible(found.value() && *found.value()); });
  list->pack_start(*tickets, false, false);
  list->pack_start(*makeEntry("drawer_wiki", "menu_book", "Wiki", false,
                              [this] {
                                // Closed before the browser is asked for, so the drawer is not
                                // left open behind it.
                                close();
                                openHelpWiki(*this);
                              }),
                   false, false);
  list->pack_start(*Gtk::make_managed<SystemNotificationDrawerTile>(container_,
                                                                    [this] {
                                                                      close();
                                                                      // The callback is optional: with none set, a tap
                                                                      // just closes the drawer.
                                                                      if (parts_.showNotifications) {
                                                                        parts_.showNotifications(*this);
                                                                      }
                                                                    }),
                   false, false);
  list->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 4);
  list->pack_start(*makeEntry("drawer_profile", "person", "Profile Settings", false, goThenClose(kProfileLocation)),
                   false, false);
  // The one entry given the container, so its icon carries the onboarding dot.
  list->pack_start(
      *makeEntry("drawer_settings", "settings", "Settings", false, goThenClose(kSettingsLocation), &container_), false,
      false);
  list->pack_start(*makeEntry("drawer_appearance", "palette", "Appearance", false,
                              [this] {
                                close();
                                if (parts_.showAppearanceDialog) parts_.showAppearanceDialog(*this);
                              }),
                   false, false);
  list->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 4);
  // Closing is passed on as a callback, which leaves the moment for it to signOutFrom().
  auto* signOut = makeEntry("drawer_sign_out", "logout", "Sign Out", false,
                            [this] { signOutFrom(*this, container_, [this] { close(); }); });
  signOut->get_style_context()->add_class("chrome-danger");
  list->pack_start(*signOut, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling, so the list keeps to the panel's width; a vertical bar appears only
  // when the entries do not fit. The header is packed outside the scroller and stays in place.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  panel_->pack_start(*scroller, true, true);
  // Widgets made in a rebuild start hidden, and the constructor's show_all() covers only the first
  // build, so each rebuild shows its own.
  panel_->show_all();
}

}  // namespace tessarel
