#pragma once

#include <sigc++/connection.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/navigation/global_nav_item.h"
#include "app/widgets/navigation/navigation_chrome_parts.h"
#include "platform/async/clock.h"
#include "shared/src/widgets/chrome_gradient_surface.h"
#include "shared/src/widgets/frame_animation.h"

namespace Gtk {
class Box;
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The permanent sidebar of wide windows (view key "navigation_sidebar"): the destinations, the version, the
// utility actions, the collapse toggle and the account menu, on the chrome gradient. Its width follows the
// preference `showSidebarIconsOnly` (64 icons only, else 220); a change animates over 300 ms with an ease-in-out
// curve, stepped by the window's frame clock and timed by Clock::current(), so that tests step it in virtual time;
// no frame callback runs once it has arrived. Main loop only; the container must outlive the sidebar.
class NavigationSidebar : public ChromeGradientSurface {
 public:
  static constexpr double kExpandedWidth = 220;
  static constexpr double kCollapsedWidth = 64;
  static constexpr platform::Clock::Duration kWidthAnimation{300};

  NavigationSidebar(platform::ProviderContainer& container, std::string location, NavigationChromeParts parts);

  void setLocation(std::string location);

  [[nodiscard]] double currentWidth() const { return width_; }
  [[nodiscard]] bool isAnimating() const { return widthAnimation_.running(); }
  [[nodiscard]] bool iconsOnly() const { return iconsOnly_; }

 private:
  struct Entry {
    GlobalNavItem item;
    Gtk::Button* button;
    Gtk::Box* content;
    Gtk::Label* label;
  };

  void setIconsOnly(bool iconsOnly, bool animate);
  void applyWidth(double width);
  void buildFooter(bool wide);

  platform::ProviderContainer& container_;
  std::string location_;
  NavigationChromeParts parts_;
  std::vector<Entry> entries_;
  Gtk::Box* footer_ = nullptr;
  Gtk::Label* version_ = nullptr;
  // The footer as last built: whether wide, whether icons only.
  std::optional<std::pair<bool, bool>> footerShape_;
  bool iconsOnly_ = false;
  bool known_ = false;
  double width_ = kExpandedWidth;
  double from_ = kExpandedWidth;
  double to_ = kExpandedWidth;
  FrameAnimation widthAnimation_;
};

}  // namespace tessarel
