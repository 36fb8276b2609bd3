#include "app/widgets/layouts/global_utility_actions.h"

#include <gtkmm/button.h>

#include "app/widgets/layouts/appearance_quick_picker.h"
#include "app/widgets/layouts/system_notification_menu_button.h"
#include "app/widgets/navigation/help_wiki.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

GlobalUtilityActions::GlobalUtilityActions(platform::ProviderContainer& container, Gtk::Orientation orientation)
    : Gtk::Box(orientation, 4) {
  set_name("global_utility_actions");
  pack_start(*Gtk::make_managed<AppearanceQuickPicker>(container), false, false);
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
