#pragma once

#include <functional>
#include <string>

#include "app/widgets/layouts/account_menu_button.h"
#include "shared/src/widgets/chrome_gradient_surface.h"

namespace Gtk {
class Box;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Makes the hub's controls for the bar's title row under "/cadix" (the hub lies above the bar's folder, so the
// route table hands them in): the bar's path, compact under 1400, mobile under 768. Returns a managed widget.
using HubMenuBarMaker = std::function<Gtk::Widget*(const std::string& path, bool compact, bool mobile)>;

// The hub's paths: "/cadix" and below it.
[[nodiscard]] bool isHubPath(const std::string& path);

struct UnifiedAppBarOptions {
  // The path the shell shows.
  std::string location;
  bool backButton = false;
  // A hub page: a narrow bar leaves the logo out.
  bool hub = false;
  // The logical width of the window.
  double width = 0;
  // Opens the shell's drawer (the menu button of narrow windows).
  std::function<void()> openDrawer;
  // The account menu's profile dialog.
  ProfileDialogOpener openProfile;
  HubMenuBarMaker hubMenuBar;
};

// The top bar over every page that draws no header of its own (named "unified_app_bar", 64 high), on the chrome
// gradient: the back or menu button, the logo, the navigation entries from 1024 to below 1400, under "/cadix" the
// hub's controls, the page's actions
// for its location (only the first below 768), the bell below 768, and the utility cluster with the account menu
// from 768 to below 1400. While the theme settings load or failed it is an empty bar. Main loop only; the
// container must outlive the bar.
class UnifiedAppBar : public ChromeGradientSurface {
 public:
  static constexpr int kHeight = 64;

  UnifiedAppBar(platform::ProviderContainer& container, UnifiedAppBarOptions options);
  ~UnifiedAppBar() override;

 private:
  void rebuild();
  void rebuildActions();

  platform::ProviderContainer& container_;
  UnifiedAppBarOptions options_;
  Gtk::Box* row_ = nullptr;
  Gtk::Box* actions_ = nullptr;
  Gtk::Box* actionsGap_ = nullptr;
};

// The logo of the chrome: the mark in a 32-pixel circle of the foreground colour and "Tessarel".
[[nodiscard]] Gtk::Widget* makeTessarelLogo();
// Decodes the logo's image ahead of the first bar that shows it (main loop only).
void preloadTessarelLogo();

}  // namespace tessarel
