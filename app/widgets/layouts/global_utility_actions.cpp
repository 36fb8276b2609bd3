#include "app/widgets/layouts/global_utility_actions.h"

#include <gtkmm/button.h>

#include "app/core/route_paths.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/widgets/layouts/appearance_quick_picker.h"
#include "app/widgets/layouts/system_notification_menu_button.h"
#include "app/widgets/navigation/help_wiki.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

GlobalUtilityActions::GlobalUtilityActions(platform::ProviderContainer& container, Gtk::Orientation orientation)
    : Gtk::Box(orientation, 4) {
  set_name("global_utility_actions");
  pack_start(*Gtk::make_managed<AppearanceQuickPicker>(container), false, false);
  auto* tickets = Gtk::make_managed<Gtk::Button>();
  tickets->set_name("global_utility_tickets");
  nameIconControl(*tickets, "My Tickets");
  tickets->get_style_context()->add_class("chrome-button");
  tickets->set_size_request(32, 32);
  tickets->add(*makeMaterialIcon("confirmation_number", 18));
  tickets->signal_clicked().connect([tickets] { platform::Navigator::of(*tickets).go(kTicketsLocation); });
  // The row's show_all() skips a widget kept hidden, and so its icon: the icon is shown now, the button when found.
  tickets->show_all();
  tickets->hide();
  tickets->set_no_show_all(true);
  // Only for an account with a ticket project; nothing while that is being found out or could not be.
  platform::bindProvider(
      *tickets, container, ticketProjectFoundProvider,
      [tickets](const platform::AsyncValue<bool>& found) { tickets->set_visible(found.value() && *found.value()); });
  pack_start(*tickets, false, false);
  auto* wiki = Gtk::make_managed<Gtk::Button>();
  wiki->set_name("global_utility_wiki");
  nameIconControl(*wiki, "Wiki");
  wiki->get_style_context()->add_class("chrome-button");
  wiki->set_size_request(32, 32);
  wiki->add(*makeMaterialIcon("menu_book", 18));
  wiki->signal_clicked().connect([wiki] { openHelpWiki(*wiki); });
  pack_start(*wiki, false, false);
  pack_start(*Gtk::make_managed<SystemNotificationMenuButton>(container), false, false);
  show_all();
}

}  // namespace tessarel
