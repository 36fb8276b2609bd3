/*
 * Builds one button for each entry of globalNavigationItems(), all in the constructor. The active
 * mark is worked out from the location given there and is not updated later, so a new location
 * takes a new row. Hovering changes only the entry under the pointer, and a click navigates
 * through the Navigator found from the button itself.
 */
#include "app/widgets/navigation/navigation_bar_items.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/widgets/navigation/global_nav_item.h"
#include "platform/router/navigator.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

Gtk::Button* makeBarItem(const GlobalNavItem& item, bool active) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("navigation_bar_item_" + item.route);
  button->get_style_context()->add_class("nav-item");
  if (active) button->get_style_context()->add_class("active");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  content->set_margin_top(8);
  content->set_margin_bottom(8);
  content->set_margin_start(12);
  content->set_margin_end(12);
  content->pack_start(*makeMaterialIcon(item.icon, 18), false, false);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(textSpan(item.label, {.weight = 500}));
  // The constructor ends with show_all(), which would otherwise reveal every label; with this set,
  // only the hover handler shows it.
  label->set_no_show_all(true);
  content->pack_start(*label, false, false);
  button->add(*content);
  nameIconControl(*button, item.label);
  // The raw pointers stay usable because both widgets are managed descendants of the button whose
  // signals hold this lambda.
  const auto hover = [content, label](bool hovered) {
    label->set_visible(hovered);
    content->set_margin_start(hovered ? 16 : 12);
    content->set_margin_end(hovered ? 16 : 12);
  };
  // Returning false leaves the event unhandled, so following the pointer here does not stop other
  // handlers.
  button->signal_enter_notify_event().connect([hover](GdkEventCrossing*) {
    hover(true);
    return false;
  });
  button->signal_leave_notify_event().connect([hover](GdkEventCrossing*) {
    hover(false);
    return false;
  });
  // The click handler outlives the item reference, so it keeps its own copy of the route.
  const std::string route = item.route;
  button->signal_clicked().connect([button, route] { platform::Navigator::of(*button).go(route); });
  return button;
}

}  // namespace

NavigationBarItems::NavigationBarItems(const std::string& location) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("navigation_bar_items");
  for (const GlobalNavItem& item : globalNavigationItems()) {
    pack_start(*makeBarItem(item, isNavItemActive(item, location)), false, false);
  }
  show_all();
}

}  // namespace tessarel
