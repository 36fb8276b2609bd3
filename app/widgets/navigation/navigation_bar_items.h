#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel {

// The destinations as a row in the top bar of middle widths: each an icon that shows its label while hovered,
// marked while active for the location. Named "navigation_bar_items"; each entry "navigation_bar_item_" + route.
class NavigationBarItems : public Gtk::Box {
 public:
  explicit NavigationBarItems(const std::string& location);
};

}  // namespace tessarel
