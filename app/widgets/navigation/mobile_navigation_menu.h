#pragma once

#include <gtkmm/revealer.h>

#include <string>

#include "app/widgets/navigation/navigation_chrome_parts.h"
#include "platform/async/cancellation_scope.h"

namespace Gtk {
class Box;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The drawer of narrow windows (named "mobile_navigation_menu"): the user's header on the chrome gradient, the
// destinations, the wiki, the notifications, the account entries and "Sign Out". It slides in from the left edge
// over the page; every entry closes it. Rebuilt whenever the user, the preferences, the notifications or the
// location change. Main loop only; the container must outlive the drawer.
class MobileNavigationMenu : public Gtk::Revealer {
 public:
  static constexpr int kWidth = 304;

  MobileNavigationMenu(platform::ProviderContainer& container, std::string location, NavigationChromeParts parts);
  ~MobileNavigationMenu() override;

  void setLocation(std::string location);
  void open();
  void close();
  [[nodiscard]] bool isOpen() const;

 private:
  void rebuild();

  platform::ProviderContainer& container_;
  std::string location_;
  NavigationChromeParts parts_;
  Gtk::Box* panel_ = nullptr;
  bool pending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
