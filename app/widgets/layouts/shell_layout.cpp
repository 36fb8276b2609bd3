#include "app/widgets/layouts/shell_layout.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <array>

#include "app/core/route_paths.h"
#include "app/core/update_notice_controller.h"
#include "app/router/page_actions_provider.h"
#include "app/widgets/layouts/account_menu_button.h"
#include "app/widgets/layouts/appearance_quick_picker.h"
#include "app/widgets/layouts/global_utility_actions.h"
#include "app/widgets/layouts/system_notification_menu_button.h"
#include "app/widgets/layouts/system_notification_toast.h"
#include "app/widgets/layouts/unified_app_bar.h"
#include "app/widgets/mini_recorder_bar.h"
#include "app/widgets/navigation/mobile_navigation_menu.h"
#include "app/widgets/navigation/navigation_sidebar.h"
#include "app/widgets/system_notifications/system_notification_banner.h"
#include "app/widgets/system_notifications/system_notifications_content.h"
#include "app/widgets/update_notice_banner.h"
#include "platform/async/owned_work.h"
#include "platform/router/location.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/system_notifications/system_notification_stream_service.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/app_chrome_scope.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

constexpr double kHeaderHeight = UnifiedAppBar::kHeight;
constexpr int kEdgeDragWidth = 16;
constexpr double kEdgeDragOpens = 24;

std::string pathOf(const std::string& location) { return platform::Location::parse(location).path; }

AppUIPreferences preferencesIn(platform::ProviderContainer& container) {
  const auto& state = container.read(uIPreferencesControllerProvider);
  return state.value() ? *state.value() : AppUIPreferences{};
}

// What the shell's first frame makes for the first time in a process, made ahead of it.
constexpr std::array<void (*)(), 3> kShellPreparationSteps = {
    [] { static_cast<void>(ensureIconFont()); },
    [] { preloadTessarelLogo(); },
    // The toolkit classes the shell and the dashboard make first; a class is made once per process.
    [] {
      for (const GType type : {GTK_TYPE_SCROLLED_WINDOW, GTK_TYPE_VIEWPORT, GTK_TYPE_SCROLLBAR, GTK_TYPE_ENTRY,
                               GTK_TYPE_COMBO_BOX_TEXT, GTK_TYPE_CELL_RENDERER_TEXT, GTK_TYPE_TOGGLE_BUTTON}) {
        g_type_class_unref(g_type_class_ref(type));
      }
    },
};

// The page beside the docked chat's column. The pages lay themselves out by the window's width, so the row must never
// hold the window wider than the narrower layout it is being resized to, or a resize in one step stops short of it:
// narrower than its content's least width, it gives the content that width and shows what fits, for the frames
// before the pages have laid themselves out for the new width.
class ShellPageRow : public Gtk::Box {
 public:
  ShellPageRow() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {}

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    minimum = 0;
  }
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_for_height_vfunc(height, minimum, natural);
    minimum = 0;
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_height_for_width_vfunc(std::max(width, contentLeastWidth()), minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    const int least = contentLeastWidth();
    if (allocation.get_width() >= least) {
      Gtk::Box::on_size_allocate(allocation);
      return;
    }
    Gtk::Allocation content = allocation;
    content.set_width(least);
    Gtk::Box::on_size_allocate(content);
    set_allocation(allocation);
    set_clip(allocation);
  }

 private:
  [[nodiscard]] int contentLeastWidth() const {
    int minimum = 0;
    int natural = 0;
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    return minimum;
  }
};

// One step a turn, at the loop's lowest priority: a reply that arrives meanwhile waits for one step at most.
void runShellPreparationStep(const platform::CancellationScope& scope, std::size_t step) {
  if (step >= kShellPreparationSteps.size()) return;
  platform::runAfterFrame(scope, [&scope, step] {
    kShellPreparationSteps[step]();
    runShellPreparationStep(scope, step + 1);
  });
}

}  // namespace

void prepareShellFirstFrame(const platform::CancellationScope& scope) { runShellPreparationStep(scope, 0); }

bool routeShowsBackButton(const platform::RouteFlags& flags, bool canPop) {
  return flags.backButton || (flags.backButtonWhenCanPop && canPop);
}

ShellChrome shellChromeFor(double width, const platform::RouteFlags& flags, bool canPop) {
  ShellChrome chrome;
  if (flags.ownHeader) return chrome;
  const bool back = routeShowsBackButton(flags, canPop);
  chrome.sidebar = hasSidebarNavWidth(width);
  chrome.topBar = true;
  chrome.drawer = !isDesktopWidth(width);
  chrome.backButton = back;
  chrome.menuButton = isMobileWidth(width);
  chrome.barNavigation = isDesktopWidth(width) && !chrome.sidebar;
  chrome.utilityCluster = !isMobileWidth(width) && !chrome.sidebar;
  return chrome;
}

ShellLayout::ShellLayout(platform::BranchContainer& branches, platform::Ref ref, ProfileDialogOpener openProfile,
                         HubMenuBarMaker hubMenuBar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      branches_(branches),
      ref_(std::move(ref)),
      openProfile_(std::move(openProfile)),
      hubMenuBar_(std::move(hubMenuBar)) {
  set_name("shell_layout");
  ensureIconFont();
  platform::ProviderContainer& container = ref_.container();
  const AppUIPreferences preferences = preferencesIn(container);
  scope_ = Gtk::make_managed<AppChromeScope>(preferences.getActiveGradient(), kHeaderHeight);
  pack_start(*scope_, true, true);
  frame_ = Gtk::make_managed<Gtk::Overlay>();
  frame_->set_name("shell_frame");
  scope_->pack_start(*frame_, true, true);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  topBarSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*topBarSlot_, false, false);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  sidebarSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  body->pack_start(*sidebarSlot_, false, false);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->set_name("shell_content_area");
  page->get_style_context()->add_class("background");
  page->pack_start(*Gtk::make_managed<MiniRecorderBar>(ref_.container()), false, false);
  auto* updateSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  updateSlot->set_name("shell_update_notice_slot");
  updateSlot->pack_start(*Gtk::make_managed<UpdateNoticeBanner>(ref_.container()), false, false);
  page->pack_start(*updateSlot, false, false);
  noticeSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  noticeSlot_->set_name("shell_system_notification_slot");
  noticeSlot_->set_no_show_all(true);
  noticeSlot_->pack_start(*Gtk::make_managed<SystemNotificationBanner>(ref_.container()), false, false);
  page->pack_start(*noticeSlot_, false, false);
  page->pack_start(branches_.widget(), true, true);
  // The content area with the docked panel's column: the shell-hosted chat panel floats over it, or docks into
  // the column.
  auto* content = Gtk::make_managed<Gtk::Overlay>();
  content->set_name("shell_chat_area");
  auto* row = Gtk::make_managed<ShellPageRow>();
  row->pack_start(*page, true, true);
  dockStrip_ = Gtk::make_managed<Gtk::Box>();
  dockStrip_->set_name("shell_chat_dock_strip");
  dockStrip_->set_no_show_all(true);
  row->pack_start(*dockStrip_, false, false);
  content->add(*row);
  chatArea_ = content;
  chatRow_ = row;
  body->pack_start(*content, true, true);
  column->pack_start(*body, true, true);
  frame_->add(*column);

  content->signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (chatPanel_) chatPanel_->setAvailableSize(chatAreaSize());
  });
  // The hidden chat panel is not on the first frame: it is built after that frame is painted, or earlier when a
  // page hosts a conversation, so that its first opening finds it ready.
  firstDraw_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        firstDraw_.disconnect();
        platform::runAfterFrame(lifetime_, [this] { shellChatPanel(); });
        return false;
      },
      false);

  auto* edge = Gtk::make_managed<Gtk::EventBox>();
  edge->set_name("shell_drawer_edge");
  edge->set_halign(Gtk::ALIGN_START);
  edge->set_size_request(kEdgeDragWidth, -1);
  edge->set_no_show_all(true);
  // From 768 to 1024 pixels the drawer has no menu button: a drag from the left edge opens it.
  edgeDrag_ = Gtk::GestureDrag::create(*edge);
  edgeDrag_->signal_drag_update().connect([this](double dx, double) {
    if (dx >= kEdgeDragOpens && drawer_) drawer_->open();
  });
  frame_->add_overlay(*edge);
  edge_ = edge;

  // Beside the open drawer: a tap closes it.
  auto* scrim = Gtk::make_managed<Gtk::EventBox>();
  scrim->set_name("shell_drawer_scrim");
  scrim->get_style_context()->add_class("drawer-scrim");
  scrim->set_no_show_all(true);
  scrim->signal_button_press_event().connect([this](GdkEventButton*) {
    if (drawer_) drawer_->close();
    return true;
  });
  frame_->add_overlay(*scrim);
  scrim_ = scrim;

  routerChanged_ = branches_.signalChanged().connect([this] { scheduleRefresh(); });
  platform::bindProvider(*this, container, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>& next) {
                           const AppUIPreferences shown = next.value() ? *next.value() : AppUIPreferences{};
                           scope_->update(shown.getActiveGradient(), kHeaderHeight);
                         });
  platform::bindProvider(*this, container, globalChatContextProvider,
                         [this](const std::optional<GlobalChatContextState>&) { scheduleRefresh(); });
  // Of the panel's record the shell draws only the dock and the bubble's strip: a move or a resize of the floating
  // panel is the panel's own.
  platform::bindProvider(*this, container, floatingChatPanelControllerProvider,
                         [this](const FloatingChatPanelState& panel) {
                           const std::tuple<bool, double, double> room{panel.isDocked, panel.dockedWidth,
                                                                       panel.bubbleReserveIn(chatAreaSize())};
                           if (room == seenChatRoom_) return;
                           seenChatRoom_ = room;
                           scheduleRefresh();
                         });
  show_all();
  // The chrome follows the window's width, which a shell not yet in a window does not have (the router makes its
  // pages before it puts them in): it is built when the shell is put in one, so that its first frame shows the chrome
  // of that width, built once.
  if (screenWidth(*this) > 0) rebuild();
  platform::runLater(lifetime_, [this] { startNotificationUpdates(); });
}

ShellLayout::~ShellLayout() { stop(); }

void ShellLayout::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  if (previousParent && !get_parent()) stop();
}

void ShellLayout::stop() {
  stopped_ = true;
  firstDraw_.disconnect();
  routerChanged_.disconnect();
  lifetime_.cancel();
  if (notificationPoll_)
    ref_.container().notifier(systemNotificationControllerProvider).stopPolling(*notificationPoll_);
  notificationPoll_.reset();
  notifications_.close();
  if (notificationUpdatesStarted_) ref_.container().notifier(systemNotificationStreamControllerProvider).disconnect();
}

void ShellLayout::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  if (rebuilds_ == 0 && screenWidth(*this) > 0) rebuild();
}

void ShellLayout::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Never rebuild inside a layout: a width of another class waits for after the frame.
  if (screenWidth(*this) != builtWidth_) scheduleRefresh();
}

bool ShellLayout::active() const { return !stopped_ && branches_.rootPageCount() == 1; }

std::string ShellLayout::location() const {
  const std::string shown = branches_.navigator().location();
  if (!shown.empty()) return pathOf(shown);
  return ref_.container().read(activeRouteLocationProvider);
}

void ShellLayout::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  platform::runLater(lifetime_, [this] {
    if (!refreshPending_) return;  // a rebuild in between has done it
    if (active()) {
      rebuild();
    } else {
      refreshPending_ = false;
    }
  });
}

void ShellLayout::rebuild() {
  refreshPending_ = false;
  ++rebuilds_;
  platform::ProviderContainer& container = ref_.container();
  const std::string shown = location();
  const double width = screenWidth(*this);
  const platform::RouteFlags flags = branches_.flagsAt(shown);
  chrome_ = shellChromeFor(width, flags, branches_.navigator().canPop());

  NavigationChromeParts parts;
  auto* store = &container;
  parts.utilityActions = [store](Gtk::Orientation orientation) -> Gtk::Widget* {
    return Gtk::make_managed<GlobalUtilityActions>(*store, orientation);
  };
  parts.accountMenu = [store, openProfile = openProfile_](bool identity) -> Gtk::Widget* {
    return Gtk::make_managed<AccountMenuButton>(*store, identity, openProfile);
  };
  parts.showAppearanceDialog = [store](Gtk::Widget& context) { showMobileAppearanceDialog(context, *store); };
  parts.showNotifications = [store](Gtk::Widget& context) { showSystemNotificationsDialog(context, *store); };

  if (builtChrome_ != chrome_ || builtLocation_ != shown) {
    discardChildren(*topBarSlot_);
    if (chrome_.topBar) {
      auto* bar = Gtk::make_managed<UnifiedAppBar>(container, UnifiedAppBarOptions{.location = shown,
                                                                                   .backButton = chrome_.backButton,
                                                                                   .hub = flags.hub,
                                                                                   .width = width,
                                                                                   .openDrawer =
                                                                                       [this] {
                                                                                         if (drawer_) drawer_->open();
                                                                                       },
                                                                                   .openProfile = openProfile_,
                                                                                   .hubMenuBar = hubMenuBar_});
      topBarSlot_->pack_start(*bar, true, true);
      bar->show_all();
    }
  }
  if (chrome_.sidebar) {
    if (!sidebar_) {
      sidebar_ = Gtk::make_managed<NavigationSidebar>(container, shown, parts);
      sidebarSlot_->pack_start(*sidebar_, false, false);
    } else {
      sidebar_->setLocation(shown);
    }
  } else if (sidebar_) {
    discardChild(*sidebarSlot_, *sidebar_);
    sidebar_ = nullptr;
  }
  if (chrome_.drawer) {
    if (!drawer_) {
      drawer_ = Gtk::make_managed<MobileNavigationMenu>(container, shown, parts);
      frame_->add_overlay(*drawer_);
      drawer_->property_reveal_child().signal_changed().connect(
          [this] { scrim_->set_visible(drawer_ && drawer_->isOpen()); });
      drawer_->show();
    } else {
      drawer_->setLocation(shown);
    }
  } else if (drawer_) {
    discardChild(*frame_, *drawer_);
    drawer_ = nullptr;
    scrim_->hide();
  }
  edge_->set_visible(chrome_.drawer);

  const std::optional<GlobalChatContextState>& chat = container.read(globalChatContextProvider);
  const FloatingChatPanelState& panel = container.read(floatingChatPanelControllerProvider);
  chatHosted_ = !isMobileWidth(width) && chat && chat->shellHosted;
  chatDocked_ = chatHosted_ && chat->active && panel.isDocked;
  if (chatHosted_ || chatPanel_) {
    FloatingChatPanel& chatPanel = shellChatPanel();
    // Not hosted here, the panel lets go of the conversation: another panel owning it keeps it connected.
    chatPanel.setConversation(chatHosted_ ? chat->sessionKey : std::string(), chatHosted_ ? chat->adapter : nullptr);
    // Hidden rather than removed: the panel keeps its session and draft for the conversation's return.
    chatPanel.setShown(chatHosted_ && chat->active);
  }
  dockStrip_->set_size_request(chatDocked_ ? static_cast<int>(panel.dockedWidth) : 0, -1);
  dockStrip_->set_visible(chatDocked_);
  const bool drawn = chatHosted_ && chat->active;
  chatRow_->set_margin_bottom(drawn ? static_cast<int>(panel.bubbleReserveIn(chatAreaSize())) : 0);

  // The notices stand above the dashboard only.
  noticeSlot_->set_visible(shown == kDashboardLocation);
  builtChrome_ = chrome_;
  builtLocation_ = shown;
  builtWidth_ = width;
  syncActiveRoute(shown);
}

FloatingChatPanel& ShellLayout::shellChatPanel() {
  if (chatPanel_) return *chatPanel_;
  chatPanel_ = Gtk::make_managed<FloatingChatPanel>(
      ref_.container(), FloatingChatPanelOptions{.assetsDir = bundleAssetPath(""), .name = "shell_chat_panel"});
  chatPanel_->setShown(false);
  chatArea_->add_overlay(*chatPanel_);
  chatPanel_->show_all();
  if (chatArea_->get_allocated_width() > 1) chatPanel_->setAvailableSize(chatAreaSize());
  return *chatPanel_;
}

Size2D ShellLayout::chatAreaSize() const {
  return {static_cast<double>(chatArea_->get_allocated_width()),
          static_cast<double>(chatArea_->get_allocated_height())};
}

void ShellLayout::syncActiveRoute(const std::string& location) {
  if (ref_.container().read(activeRouteLocationProvider) == location || activeRouteWritePending_) return;
  activeRouteWritePending_ = true;
  platform::runLater(lifetime_, [this] {
    activeRouteWritePending_ = false;
    if (!active()) return;
    const std::string shown = this->location();
    auto& provider = ref_.container().notifier(activeRouteLocationProvider);
    if (provider.state() != shown) provider.set(shown);
  });
}

void ShellLayout::startNotificationUpdates() {
  if (notificationUpdatesStarted_ || stopped_) return;
  notificationUpdatesStarted_ = true;
  platform::ProviderContainer& container = ref_.container();
  notifications_ = container.listen(systemNotificationControllerProvider,
                                    [this](const SystemNotificationState* previous,
                                           const SystemNotificationState& next) { onNotifications(previous, next); });
  notificationPoll_ =
      container.notifier(systemNotificationControllerProvider).startPolling([this] { return active(); });
  container.notifier(systemNotificationStreamControllerProvider).connect();
  platform::spawn(lifetime_, container.notifier(updateNoticeControllerProvider).checkForUpdate());
}

void ShellLayout::onNotifications(const SystemNotificationState* previous, const SystemNotificationState& next) {
  if (!active()) return;
  const std::set<std::string>& read = ref_.container().read(systemNotificationReadControllerProvider);
  // Toasts go to the overlay around the page (the root's toast host above it takes them when there is one).
  const std::optional<SystemNotificationToast> toast =
      systemNotificationToast(previous, next, read, notificationBaseline_);
  if (!toast) return;
  switch (toast->severity) {
    case SystemNotificationSeverity::warning:
      showWarningToast(*frame_, toast->text);
      break;
    case SystemNotificationSeverity::critical:
      showErrorToast(*frame_, toast->text);
      break;
    default:
      showInfoToast(*frame_, toast->text);
  }
}

}  // namespace tessarel
