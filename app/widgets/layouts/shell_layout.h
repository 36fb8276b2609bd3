#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/widgets/layouts/account_menu_button.h"
#include "app/widgets/layouts/unified_app_bar.h"
#include "platform/async/cancellation_scope.h"
#include "platform/router/route.h"
#include "platform/state/provider_subscription.h"
#include "platform/state/ref.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/system_notifications/system_notification_controller.h"

namespace Gtk {
class GestureDrag;
class Overlay;
}  // namespace Gtk

namespace tessarel {

class FloatingChatPanel;

namespace platform {
class BranchContainer;
}

class AppChromeScope;
class MobileNavigationMenu;
class NavigationSidebar;

// What the shell draws around a page, decided by the window's width and the page's location.
struct ShellChrome {
  bool sidebar = false;
  bool topBar = false;
  bool drawer = false;
  bool menuButton = false;
  bool backButton = false;
  bool barNavigation = false;
  bool utilityCluster = false;

  friend bool operator==(const ShellChrome&, const ShellChrome&) = default;
};

[[nodiscard]] bool routeShowsBackButton(const platform::RouteFlags& flags, bool canPop);
// A page that draws its own header gets no chrome at all.
[[nodiscard]] ShellChrome shellChromeFor(double width, const platform::RouteFlags& flags, bool canPop);

// Makes, a step at a time while the loop is idle, what the shell's first frame would otherwise make first: the icon
// fonts, the logo's image and the toolkit classes of its controls. For the wait while a stored session is restored;
// the steps stop when `scope` is cancelled. Main loop only.
void prepareShellFirstFrame(const platform::CancellationScope& scope);

// The page the route table puts around every navigation branch: the top bar, the sidebar from 1400 pixels, the
// drawer below 1024 (its menu button below 768), the shell-hosted chat panel (view key "shell_chat_panel") beside
// the content from 768 pixels (its bubble in a strip kept clear below the content), and above the page an empty slot
// for the update notice ("shell_update_notice_slot"). It keeps activeRouteLocationProvider on the shown path, and after
// its first frame refreshes the system notifications, every 600 s after that, and toasts the ones that arrive.
//
// Router changes, width changes and provider changes never rebuild during a build or a layout: each marks a refresh
// due after the frame, and all the changes of one turn share it. Provider writes wait for after the frame too.
// While another page covers the shell (it is not active) nothing is rebuilt, written or refreshed. Main loop only;
// the branch container outlives the shell.
class ShellLayout : public Gtk::Box {
 public:
  // `openProfile` is the account menu's profile dialog.
  // `hubMenuBar` makes the hub's controls in the top bar under "/cadix".
  ShellLayout(platform::BranchContainer& branches, platform::Ref ref, ProfileDialogOpener openProfile = {},
              HubMenuBarMaker hubMenuBar = {});
  ~ShellLayout() override;

  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }
  [[nodiscard]] const ShellChrome& chrome() const { return chrome_; }
  [[nodiscard]] bool chatHosted() const { return chatHosted_; }
  [[nodiscard]] bool chatDocked() const { return chatDocked_; }
  [[nodiscard]] MobileNavigationMenu* drawer() const { return drawer_; }
  [[nodiscard]] NavigationSidebar* sidebar() const { return sidebar_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  // Taken off the router's view, the shell stops: its branches go with the page that held it, and a toolkit
  // reference may keep the widget alive a little longer.
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  // Ends every timer, idle call and subscription of the shell.
  void stop();
  [[nodiscard]] bool active() const;
  [[nodiscard]] std::string location() const;
  void scheduleRefresh();
  void rebuild();
  void syncActiveRoute(const std::string& location);
  // The shell-hosted chat panel, built on first use.
  FloatingChatPanel& shellChatPanel();
  // The content area the shell-hosted chat panel is placed in.
  [[nodiscard]] Size2D chatAreaSize() const;
  void startNotificationUpdates();
  void onNotifications(const SystemNotificationState* previous, const SystemNotificationState& next);

  platform::BranchContainer& branches_;
  platform::Ref ref_;
  ProfileDialogOpener openProfile_;
  HubMenuBarMaker hubMenuBar_;
  AppChromeScope* scope_ = nullptr;
  Gtk::Overlay* frame_ = nullptr;
  Gtk::Box* noticeSlot_ = nullptr;
  Gtk::Box* topBarSlot_ = nullptr;
  Gtk::Box* sidebarSlot_ = nullptr;
  Gtk::Box* dockStrip_ = nullptr;
  Gtk::Overlay* chatArea_ = nullptr;
  Gtk::Box* chatRow_ = nullptr;
  FloatingChatPanel* chatPanel_ = nullptr;
  Gtk::Widget* edge_ = nullptr;
  Gtk::Widget* scrim_ = nullptr;
  Glib::RefPtr<Gtk::GestureDrag> edgeDrag_;
  NavigationSidebar* sidebar_ = nullptr;
  MobileNavigationMenu* drawer_ = nullptr;

  ShellChrome chrome_;
  std::optional<ShellChrome> builtChrome_;
  std::string builtLocation_;
  double builtWidth_ = -1;
  bool chatHosted_ = false;
  bool chatDocked_ = false;
  std::size_t rebuilds_ = 0;
  // The room the chat panel takes from the pages as last seen: whether it is docked, how wide, and the bubble's
  // strip below them.
  std::optional<std::tuple<bool, double, double>> seenChatRoom_;
  bool notificationUpdatesStarted_ = false;
  bool notificationBaseline_ = false;

  sigc::connection routerChanged_;
  sigc::connection firstDraw_;
  bool refreshPending_ = false;
  bool activeRouteWritePending_ = false;
  platform::ProviderSubscription notifications_;
  // The notification controller's poll this shell started.
  std::optional<std::uint64_t> notificationPoll_;
  bool stopped_ = false;
  // Cancelled when the shell stops.
  platform::CancellationScope lifetime_;
};

}  // namespace tessarel
