#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessarel {

// One top-level destination: its label, the name of its icon in the icon font, and the location it goes to.
struct GlobalNavItem {
  std::string label;
  std::string icon;
  std::string route;

  friend bool operator==(const GlobalNavItem&, const GlobalNavItem&) = default;
};

// The destinations of the sidebar, the bar and the drawer, in their order; "Claims" only outside production. Read
// from the environment at each call, as a backend switch can change it.
[[nodiscard]] std::vector<GlobalNavItem> globalNavigationItems();
// The list for the environment given (what globalNavigationItems() is built from).
[[nodiscard]] std::vector<GlobalNavItem> navigationItemsFor(bool production);

// An entry is active while the location's path begins with its route.
[[nodiscard]] bool isNavItemActive(const GlobalNavItem& item, const std::string& location);

}  // namespace tessarel
