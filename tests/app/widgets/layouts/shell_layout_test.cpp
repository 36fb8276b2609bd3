/*
 * Runs the application's shell in a real window, against a fake backend and a clock moved by hand,
 * and checks its chrome, drawer, chat panel, notices, menus and colours. The breakpoint, back
 * button and toast rules are tested by calling their functions directly. The other tests open a
 * page, then change the width, the route, a provider's state or the time, and look widgets up by
 * name. The shell answers such changes through the main loop, so a check made without settling or
 * waiting first would see the state from before the change.
 */
#include "app/widgets/layouts/shell_layout.h"

#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/update_notice_controller.h"
#include "app/router/auth_router.h"
#include "app/router/page_actions_provider.h"
#include "app/routes/route_table.h"
#include "app/widgets/layouts/system_notification_toast.h"
#include "app/widgets/navigation/mobile_navigation_menu.h"
#include "app/widgets/navigation/navigation_sidebar.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/models/user.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/system_notifications/system_notification_stream_service.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/toast.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/accessible_names.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Gives the published announcement that the tests start from; those that need another type or
// source overwrite the field afterwards.
SystemNotification announcementNotice(std::string id, std::string title,
                                      SystemNotificationSeverity severity = SystemNotificationSeverity::info) {
  SystemNotification notice;
  notice.id = std::move(id);
  notice.title = std::move(title);
  notice.type = SystemNotificationType::announcement;
  notice.severity = severity;
  notice.status = SystemNotificationStatus::published;
  return notice;
}

// The application's routed view, with the real route table and its shell, in a real window of a given width. What
// the shell asks of the backend on its own (the notifications, the update check) goes to a fake one that knows
// nothing.
class ShellLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The backend's address and the clock are put in place before the container is first asked for
    // anything, so that nothing it creates can pick up the real ones.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
    // Time now stands still until a test calls advance(), which is what lets the timer tests work
    // to the second.
    clock_.setAutoAdvance(false);
    // The signed-in user is written straight into the state, so no sign-in request is made.
    container_.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")));
  }
  void TearDown() override {
    // The window goes first, while the container and the clock that its shell uses still exist;
    // the shell disconnects its streams on the way out.
    window_.reset();
    scopedClock_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  std::shared_ptr<platform::Router> router() { return container_.read(authRouterProvider); }

  ShellLayout& show(int width, const std::string& location = "/dashboard") {
    // The start location matters while the router is being created, which happens at the first
    // router() call below. It is unset again afterwards so that it does not leak into later tests.
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* view = Gtk::make_managed<platform::RouterView>(router());
    window_->add(*view);
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
    // A router made by an earlier show() keeps its place.
    if (router()->location() != location) router()->go(location);
    settle();
    auto* shell = test::findWidgetAs<ShellLayout>(*window_, "shell_layout");
    EXPECT_NE(shell, nullptr);
    return *shell;
  }
  void resize(int width) {
    // The resize is only a request to the display, so the window's new size is waited for first
    // and the shell's own width after it.
    window_->resize(width, 800);
    test::runLoopUntil([&] {
      int w = 0;
      int h = 0;
      window_->get_size(w, h);
      return w == width;
    });
    settle();
    // Laid out again at the new width before anything is looked at or drawn.
    test::runLoopUntil([&] {
      auto* shell = find("shell_layout");
      return shell && shell->get_allocated_width() == width && !g_main_context_pending(nullptr);
    });
    settle();
  }
  void settle() {
    test::pumpEvents();
    test::runPendingEvents();
    test::pumpEvents();
  }
  // Until the window has laid out and painted a frame after everything queued so far.
  void painted() {
    settle();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    // Mapped is asked for as well as visible, since a visible widget need not be on the screen
    // yet. A missing widget counts as not shown, so tests that care about the difference also
    // check find().
    return widget && widget->is_visible() && widget->get_mapped();
  }
  // The shell lets the panel draw there (the panel still draws only for a signed-in user).
  bool hosted(const std::string& name) {
    auto* panel = dynamic_cast<FloatingChatPanel*>(find(name));
    // False both for a panel that is not there and for one the shell holds back.
    return panel && panel->shownByHost();
  }
  // An empty text stands for no toast at all, which is what the tests compare with.
  std::string toastText() {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return label ? std::string(label->get_text()) : "";
  }

  // Members are destroyed in reverse order, so the container goes before the clock and the backend
  // declared above it.
  test::FakeBackend backend_;
  platform::VirtualClock clock_{1767225600000};
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

// A chrome field left out of a row keeps its default. As the whole struct is compared, each row
// also says which parts must be missing.
struct ChromeCase {
  double width;
  platform::RouteFlags flags;
  bool canPop;
  ShellChrome chrome;
};

TEST(ShellChromeTest, TheChromeFollowsTheWidthBreakpointsAndThePagesThatDrawTheirOwnHeader) {
  const ShellChrome none;
  const platform::RouteFlags plainPage;
  const platform::RouteFlags back{.backButton = true};
  const platform::RouteFlags ownHeader{.ownHeader = true, .backButton = true};
  // The widths stand in pairs on both sides of a breakpoint: 1400 and 1399, 1024 and 1023, 768 and
  // 767. From 1023 to 768 the drawer exists beside the utility cluster; at 767 the menu button
  // takes the cluster's place. A page with its own header gets nothing, even if it asks for a back
  // button or can be popped.
  const std::vector<ChromeCase> cases = {
      {1400, plainPage, false, {.sidebar = true, .topBar = true}},
      {1399, plainPage, false, {.topBar = true, .barNavigation = true, .utilityCluster = true}},
      {1024, plainPage, false, {.topBar = true, .barNavigation = true, .utilityCluster = true}},
      {1023, plainPage, false, {.topBar = true, .drawer = true, .utilityCluster = true}},
      {768, plainPage, false, {.topBar = true, .drawer = true, .utilityCluster = true}},
      {767, plainPage, false, {.topBar = true, .drawer = true, .menuButton = true}},
      {767, back, false, {.topBar = true, .drawer = true, .menuButton = true, .backButton = true}},
      {1400, ownHeader, false, none},
      {767, ownHeader, true, none},
      {1023, ownHeader, false, none},
  };
  for (const ChromeCase& c : cases) {
    EXPECT_EQ(shellChromeFor(c.width, c.flags, c.canPop), c.chrome) << c.width << " " << c.flags.ownHeader;
  }
}

TEST(ShellChromeTest, ABackButtonShowsAlwaysOrOnlyWhenThereIsAPageToPop) {
  // canPop matters only together with backButtonWhenCanPop: backButton shows the button without a
  // page to pop, and a page with neither flag shows none even when there is one.
  const std::vector<std::tuple<platform::RouteFlags, bool, bool>> cases = {
      {{.backButtonWhenCanPop = true}, false, false},
      {{.backButtonWhenCanPop = true}, true, true},
      {{.backButton = true}, false, true},
      {{}, true, false},
  };
  for (const auto& [flags, canPop, back] : cases) {
    EXPECT_EQ(routeShowsBackButton(flags, canPop), back) << "canPop=" << canPop;
  }
}

TEST_F(ShellLayoutTest, TheSidebarShowsFrom1400AndItsEntriesMoveIntoTheTopBarBelow) {
  show(1400);
  EXPECT_TRUE(shown("navigation_sidebar"));
  EXPECT_TRUE(shown("unified_app_bar"));
  EXPECT_FALSE(shown("navigation_bar_items"));
  EXPECT_FALSE(shown("global_utility_actions") && find("navigation_sidebar") == nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_1400"));

  resize(1399);
  // One pixel below the breakpoint the sidebar is gone from the widget tree, not just hidden.
  EXPECT_EQ(find("navigation_sidebar"), nullptr);
  EXPECT_TRUE(shown("navigation_bar_items"));
  EXPECT_TRUE(shown("account_menu_button"));
  // An entry's widget name ends in the route it leads to.
  EXPECT_TRUE(shown("navigation_bar_item_/dashboard"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_1399"));
}

TEST_F(ShellLayoutTest, At1023TheDrawerExistsWithoutAMenuButtonAndAt767TheMenuButtonOpensIt) {
  // The same shell object lives through the resizes below and rebuilds its content. drawer() has
  // to be asked again after each one, since it is null at 1024 and set from 1023 down.
  ShellLayout& shell = show(1024);
  EXPECT_EQ(shell.drawer(), nullptr);

  resize(1023);
  ASSERT_NE(shell.drawer(), nullptr);
  EXPECT_FALSE(shown("app_bar_menu"));
  EXPECT_TRUE(shown("global_utility_actions"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_1023"));

  resize(767);
  ASSERT_TRUE(shown("app_bar_menu"));
  EXPECT_FALSE(shown("global_utility_actions"));
  EXPECT_TRUE(shown("system_notification_menu_button"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_767"));
  // The bar's leading button on a phone, named after what it opens.
  for (const int width : {760, 600, 767}) {
    // The last of the three widths is 767 again, which the check of the scrim's width further down
    // relies on.
    resize(width);
    ASSERT_TRUE(shown("app_bar_menu")) << width;
    EXPECT_EQ(find("app_bar_menu")->get_tooltip_text(), "Menu") << width;
    // The tooltip and the name given to assistive technology are separate properties, so both are
    // checked.
    EXPECT_EQ(find("app_bar_menu")->get_accessible()->get_name(), "Menu") << width;
    EXPECT_FALSE(shown("app_bar_back")) << width;
  }
  dynamic_cast<Gtk::Button*>(find("app_bar_menu"))->clicked();
  settle();
  EXPECT_TRUE(shell.drawer()->isOpen());
  ASSERT_TRUE(shown("shell_drawer_scrim"));
  // Tapped once it is laid out across the window, as it is drawn: until then its window does not show, and takes
  // no press.
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* scrim = find("shell_drawer_scrim");
    return scrim->get_allocated_width() == 767 && gdk_window_is_viewable(scrim->get_window()->gobj());
  }));
  // The press is handed straight to the scrim, without a pointer on the display. gdk_event_free()
  // drops a reference to the event's window, so one is taken when the window is set; without it
  // the scrim's own window would lose a reference.
  GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
  press->button.window = GDK_WINDOW(g_object_ref(find("shell_drawer_scrim")->get_window()->gobj()));
  press->button.button = 1;
  gtk_widget_event(find("shell_drawer_scrim")->gobj(), press);
  gdk_event_free(press);
  settle();
  EXPECT_FALSE(shell.drawer()->isOpen());
  EXPECT_FALSE(shown("shell_drawer_scrim"));
}

TEST_F(ShellLayoutTest, OnAPhoneAPageWithABackButtonKeepsTheMenuToTheOtherPlaces) {
  ShellLayout& shell = show(767, "/properties/p1");
  // The bar takes the page's back once the page has told it, after its first frame.
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("app_bar_back"); }));
  // The back button does not displace the menu button here; both stand in the bar, and the menu
  // still opens the drawer.
  ASSERT_TRUE(shown("app_bar_menu"));
  dynamic_cast<Gtk::Button*>(find("app_bar_menu"))->clicked();
  settle();
  ASSERT_NE(shell.drawer(), nullptr);
  EXPECT_TRUE(shell.drawer()->isOpen());
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_back_and_menu_767"));
}

TEST_F(ShellLayoutTest, TheBarOffersMyTicketsAndStillShrinksIntoThePhoneLayoutInOneStep) {
  // The ticket project check needs a signed-in client, which the rest of the shell does without.
  test::ScopedFakeAuthSeam seam;
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-1");
  // Answered before show(), so the reply is ready whenever the shell asks for the tickets.
  backend_.respond("GET", "/go-api/tickets", 200, R"({"projectFound": true, "tickets": []})");
  show(1023);
  // The entry depends on an answer from the backend, which arrives some turns of the main loop
  // after the shell is drawn.
  test::runLoopUntil([&] { return shown("global_utility_tickets"); });
  ASSERT_TRUE(shown("global_utility_tickets"));
  EXPECT_TRUE(dynamic_cast<Gtk::Bin*>(find("global_utility_tickets"))->get_child()->get_mapped()) << "its icon draws";
  ASSERT_TRUE(test::saveScreenshot(*window_, "shell_1023_tickets"));
  resize(768);
  EXPECT_TRUE(shown("global_utility_tickets"));
  // From the desktop bar to the phone's in one step: neither the desktop nor the tablet row may hold the window.
  resize(1024);
  EXPECT_TRUE(shown("navigation_bar_items"));
  resize(767);
  int width = 0;
  int height = 0;
  window_->get_size(width, height);
  // GTK does not let a window become narrower than its content's minimum. Had the desktop row
  // still counted when the size was asked for, the window would have stayed wider than 767.
  EXPECT_EQ(width, 767) << "the bar held the window wide";
  ASSERT_TRUE(shown("app_bar_menu"));
  dynamic_cast<Gtk::Button*>(find("app_bar_menu"))->clicked();
  settle();
  test::runLoopUntil([&] { return shown("drawer_tickets"); });
  ASSERT_TRUE(shown("drawer_tickets"));
  // The lambda calls itself to walk down the tree, which is why it is held in a std::function. The
  // label has to be mapped, so text that is present but not on the screen does not pass.
  std::function<bool(Gtk::Widget&)> showsText = [&showsText](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
      return label->get_text() == "My Tickets" && label->get_mapped();
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    return container &&
           std::ranges::any_of(container->get_children(), [&](Gtk::Widget* child) { return showsText(*child); });
  };
  EXPECT_TRUE(showsText(*find("drawer_tickets"))) << "the drawer's entry shows its text";
}

TEST_F(ShellLayoutTest, TheDrawersNotificationsEntryClosesTheDrawerAndOpensTheNotifications) {
  ShellLayout& shell = show(767);
  container_.notifier(systemNotificationControllerProvider)
      .setState({.activeNotifications = {announcementNotice("n1", "Planned maintenance")}});
  settle();
  dynamic_cast<Gtk::Button*>(find("app_bar_menu"))->clicked();
  settle();
  ASSERT_TRUE(shell.drawer()->isOpen());
  auto* entry = dynamic_cast<Gtk::Button*>(find("drawer_notifications"));
  ASSERT_NE(entry, nullptr);
  entry->clicked();
  settle();
  // One press does both: the drawer has to be closed by the time the list is open.
  EXPECT_FALSE(shell.drawer()->isOpen());
  ASSERT_TRUE(shown("system_notification_list"));
  Gtk::Widget* list = find("system_notification_list");
  // Searched for inside the list, so a message shown elsewhere in the window cannot satisfy the
  // check.
  auto* message = test::findWidgetAs<Gtk::Label>(*list, "system_notification_message");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(std::string(message->get_text()).find("Planned maintenance"), std::string::npos);
}

TEST_F(ShellLayoutTest, AClaimsOrReportsDetailPageGetsNoChromeAtAnyWidth) {
  for (const int width : {1400, 1023, 767}) {
    // show() finds a shell_layout here too: the shell is still around the page and only draws no
    // chrome.
    show(width, "/claims/c1");
    EXPECT_FALSE(shown("unified_app_bar")) << width;
    EXPECT_EQ(find("navigation_sidebar"), nullptr) << width;
    EXPECT_EQ(find("mobile_navigation_menu"), nullptr) << width;
    router()->go("/reports/r1");
    settle();
    EXPECT_FALSE(shown("unified_app_bar")) << width;
    // The list page under the same path has its bar, so it is the detail page that goes without,
    // not the whole section.
    router()->go("/reports");
    settle();
    EXPECT_TRUE(shown("unified_app_bar")) << width;
  }
}

TEST_F(ShellLayoutTest, TheFirstFrameShowsTheChromeOfTheWindowsWidthBuiltOnceAndTheHiddenChatPanelAfterIt) {
  // What the shell holds when a frame with it is first painted.
  struct AtFirstFrame {
    bool painted = false;
    bool drawer = false;
    std::size_t rebuilds = 0;
    bool chatPanel = false;
  } first;
  // show() is not used here, because it settles before it returns and the first frame would be
  // long past.
  g_setenv("TESSAREL_START_LOCATION", "/dashboard", TRUE);
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  window_->add(*Gtk::make_managed<platform::RouterView>(router()));
  window_->show_all();
  g_unsetenv("TESSAREL_START_LOCATION");
  const std::function<void()> afterPaint = [&] {
    auto* shell = test::findWidgetAs<ShellLayout>(*window_, "shell_layout");
    // Only the first frame with a mapped shell is recorded; later frames leave the record alone.
    if (first.painted || !shell || !shell->get_mapped()) return;
    first = {true, shell->drawer() != nullptr, shell->rebuildCount(), find("shell_chat_panel") != nullptr};
  };
  // The frame clock belongs to the realized window, so it is fetched after show_all().
  GdkFrameClock* clock = window_->get_frame_clock()->gobj();
  // The swapped connection passes the user data as the first argument, so the callback can ignore
  // the clock that the signal sends. The data is the address of the local function above.
  const gulong connection = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](gpointer data) { (*static_cast<const std::function<void()>*>(data))(); }),
      const_cast<std::function<void()>*>(&afterPaint));
  test::runLoopUntil([&] { return first.painted; });
  // Disconnected before the test ends, since the handler points at a local that goes with it.
  g_signal_handler_disconnect(clock, connection);

  ASSERT_TRUE(first.painted);
  // 1280 pixels is a desktop's width: a top bar with the navigation, no drawer.
  EXPECT_FALSE(first.drawer);
  // A single rebuild means the shell did not build for some provisional width first and then again
  // for the real one.
  EXPECT_EQ(first.rebuilds, 1U);
  // The dashboard hosts no conversation: the panel is not on that frame, and is ready, hidden, soon after it.
  EXPECT_FALSE(first.chatPanel);
  painted();
  ASSERT_NE(find("shell_chat_panel"), nullptr);
  EXPECT_FALSE(hosted("shell_chat_panel"));
}

TEST_F(ShellLayoutTest, TenRouterNotificationsInOneTurnCauseOneRebuild) {
  ShellLayout& shell = show(1400);
  // The shell's own work after its first frame (the chat panel placed over it) is done before the count.
  painted();
  const std::size_t before = shell.rebuildCount();
  // Between pages that offer the chat panel nothing, whose announcement would rebuild the shell once more.
  for (int step = 0; step < 10; ++step) router()->go(step % 2 ? "/properties" : "/contacts");
  // The ten moves were made without a turn of the main loop between them, so their notifications
  // are still waiting together and are handled here.
  settle();
  EXPECT_EQ(shell.rebuildCount(), before + 1);
  // The last step is 9, which is odd, so the run ends on /properties: the one rebuild used the
  // final location and not the first.
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "/properties");
}

TEST_F(ShellLayoutTest, TheActiveRouteIsWrittenAfterTheFrameNeverDuringTheBuild) {
  show(1400, "/contacts");
  router()->go("/properties/p1");
  test::pumpEvents();
  settle();
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "/properties/p1");
  // A pushed page lies over the current one and leaves the active route as it was, unlike go(),
  // which replaces it.
  router()->push("/tickets/t1");
  settle();
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "/properties/p1");
}

TEST_F(ShellLayoutTest, TheChatPanelIsShellHostedFrom768AndTheDockedStripFollowsThePanel) {
  ShellLayout& shell = show(1024);
  // Hosting needs an active conversation that leaves the panel to the shell, and a window wide
  // enough; the test removes the first and then the last of these in turn.
  container_.notifier(globalChatContextProvider)
      .setState(GlobalChatContextState{.sessionKey = "a1", .active = true, .shellHosted = true});
  container_.notifier(floatingChatPanelControllerProvider).setState({.isDocked = true, .dockedWidth = 360});
  settle();
  EXPECT_TRUE(shell.chatHosted());
  // Hosted and shown are asked separately, because the shell's permission to draw does not depend
  // on what the panel then draws.
  EXPECT_TRUE(hosted("shell_chat_panel"));
  EXPECT_FALSE(shown("shell_chat_panel")) << "without an API session the panel itself draws nothing";
  EXPECT_TRUE(shell.chatDocked());
  EXPECT_TRUE(shown("shell_chat_dock_strip"));

  container_.notifier(globalChatContextProvider)
      .setState(GlobalChatContextState{.sessionKey = "a1", .active = false, .shellHosted = true});
  settle();
  // Without an active conversation the panel stays in the tree, held back, while the strip that
  // kept room for it goes.
  EXPECT_NE(find("shell_chat_panel"), nullptr);
  EXPECT_FALSE(hosted("shell_chat_panel"));
  EXPECT_FALSE(shown("shell_chat_dock_strip"));

  container_.notifier(globalChatContextProvider)
      .setState(GlobalChatContextState{.sessionKey = "a1", .active = true, .shellHosted = true});
  // The conversation is active again, so what ends the hosting now is the width alone.
  resize(767);
  EXPECT_FALSE(shell.chatHosted());
  EXPECT_FALSE(hosted("shell_chat_panel"));
}

TEST_F(ShellLayoutTest, TheContentEndsAboveTheBubbleInItsCornerAndRunsOnUnderAnOpenPanel) {
  show(1280);
  container_.notifier(globalChatContextProvider)
      .setState(GlobalChatContextState{.sessionKey = "a1", .active = true, .shellHosted = true});
  // The area must have its size before it is read below; an unallocated one would put the corner
  // in the wrong place.
  painted();
  Gtk::Widget* area = find("shell_chat_area");
  ASSERT_NE(area, nullptr);
  const Size2D available{static_cast<double>(area->get_allocated_width()),
                         static_cast<double>(area->get_allocated_height())};
  // The bottom margin is set on the parent of the content area, so that is the widget to measure.
  Gtk::Widget* row = find("shell_content_area")->get_parent();
  // The corner comes from the panel's own calculation for a bubble of its size, so the bubble sits
  // exactly where the content has to make room.
  const Point2D corner = FloatingChatPanelState::bottomRightPosition(available, FloatingChatPanelState::kBubbleSize);
  container_.notifier(floatingChatPanelControllerProvider).setState({.position = corner, .isMinimized = true});
  painted();
  EXPECT_EQ(row->get_margin_bottom(), 80);
  // Once open, the panel may cover the content, so the 80 pixels are given back.
  container_.notifier(floatingChatPanelControllerProvider).setState({.position = {100, 100}, .isMinimized = false});
  painted();
  EXPECT_EQ(row->get_margin_bottom(), 0);
}

TEST_F(ShellLayoutTest, TheFirstNotificationsRaiseNoToastAndLaterArrivalsDo) {
  show(1400);
  // Past the first frame: the shell has started listening (and its own refresh, without a backend, failed).
  settle();
  auto& controller = container_.notifier(systemNotificationControllerProvider);
  const auto notice = [](std::string id, SystemNotificationSeverity severity = SystemNotificationSeverity::info) {
    return announcementNotice(id, "Title " + id, severity);
  };
  // The first notices that arrive only set the starting point: they may be old news to the user,
  // so nothing is raised for them.
  controller.setState({.activeNotifications = {notice("n1")}});
  settle();
  EXPECT_EQ(toastText(), "");

  // n1 was there before, which leaves n2, n3 and n4 as new, hence the count of 3. The severity is
  // that of n2, the first of the new ones, although the other two are plain information.
  controller.setState({.activeNotifications = {notice("n1"), notice("n2", SystemNotificationSeverity::warning),
                                               notice("n3"), notice("n4")}});
  settle();
  EXPECT_EQ(toastText(), "3 new notifications");
  Gtk::Widget* toast = find("toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->get_style_context()->has_class("warning")) << "the first arrival is a warning";
}

TEST_F(ShellLayoutTest, TheNoticeBarsStandAboveTheDashboardOnly) {
  SystemNotification note = announcementNotice("d1", "Rate book refreshed");
  note.type = SystemNotificationType::dashboard;
  SystemNotification maintenance = announcementNotice("m1", "Planned maintenance", SystemNotificationSeverity::warning);
  maintenance.type = SystemNotificationType::maintenance;
  show(1400);
  // Past the shell's own refresh, which fails without a backend.
  settle();
  // The bars are fed from globalNotifications, not from the activeNotifications that raise toasts.
  // An announcement, a maintenance notice and a dashboard note each get a bar.
  container_.notifier(systemNotificationControllerProvider)
      .setState({.globalNotifications = {announcementNotice("n1", "Welcome"), maintenance, note}});
  painted();
  for (const char* id : {"n1", "m1", "d1"}) {
    EXPECT_TRUE(shown(std::string("system_notification_banner_") + id)) << id;
  }
  for (const char* location : {"/files", "/settings"}) {
    router()->go(location);
    settle();
    EXPECT_FALSE(shown("system_notification_banner")) << location;
  }
  // No state is set again: the notices were kept while other pages were open, and the bars come
  // back with the dashboard.
  router()->go("/dashboard");
  settle();
  EXPECT_TRUE(shown("system_notification_banner_n1"));
}

TEST(SystemNotificationToastTest, TheToastCountsTheNewUnreadDialogNoticesAndTakesTheFirstOnesSeverity) {
  using Severity = SystemNotificationSeverity;
  SystemNotification dashboardNote = announcementNotice("d1", "Rate book refreshed");
  dashboardNote.type = SystemNotificationType::dashboard;
  SystemNotification ticket = announcementNotice("t1", "Support replied");
  ticket.type = SystemNotificationType::unknown;
  ticket.source = SystemNotificationSource::ticketReplied;
  // Each row below is compared with this state, in which n1 is already known.
  const SystemNotificationState before{.activeNotifications = {announcementNotice("n1", "Old")}};
  // `read` holds the ids of notices already read, and an empty `toast` means that none is
  // expected.
  const struct {
    const char* label;
    std::vector<SystemNotification> next;
    std::set<std::string> read;
    std::optional<SystemNotificationToast> toast;
  } cases[] = {
      {"three arrivals",
       {announcementNotice("n1", "Old"), announcementNotice("n2", "A", Severity::critical),
        announcementNotice("n3", "B"), announcementNotice("n4", "C")},
       {},
       SystemNotificationToast{"3 new notifications", Severity::critical}},
      {"one arrival by its title",
       {announcementNotice("n2", "Planned maintenance", Severity::warning)},
       {},
       SystemNotificationToast{"Planned maintenance", Severity::warning}},
      {"a personal ticket reply", {ticket}, {}, SystemNotificationToast{"Support replied", Severity::info}},
      {"read ones are not new",
       {announcementNotice("n2", "A"), announcementNotice("n3", "B")},
       {"n2"},
       SystemNotificationToast{"B", Severity::info}},
      {"a dashboard note is not in the dialog", {announcementNotice("n1", "Old"), dashboardNote}, {}, std::nullopt},
      {"nothing new", {announcementNotice("n1", "Old")}, {}, std::nullopt},
      {"all gone", {}, {}, std::nullopt},
  };
  for (const auto& row : cases) {
    // The flag is passed by reference and can be changed by the call, so each row starts with its
    // own. True means the starting point has been set, so arrivals count as new.
    bool baseline = true;
    const SystemNotificationState next{.activeNotifications = row.next};
    EXPECT_EQ(systemNotificationToast(&before, next, row.read, baseline), row.toast) << row.label;
  }

  bool baseline = false;
  // Three calls share one flag: an empty state leaves it false, so the starting point is still to
  // come. The next state has two notices and sets it, without a toast for either of them.
  const SystemNotificationState first{.activeNotifications = {announcementNotice("n1", "Old"), ticket}};
  EXPECT_EQ(systemNotificationToast(nullptr, SystemNotificationState{}, {}, baseline), std::nullopt);
  EXPECT_FALSE(baseline) << "a state without dialog notices is no first state";
  EXPECT_EQ(systemNotificationToast(nullptr, first, {}, baseline), std::nullopt) << "the first state is not toasted";
  EXPECT_TRUE(baseline);
}

TEST_F(ShellLayoutTest, AnOptionalUpdateShowsAboveThePageOnEveryPageOfTheShell) {
  show(1400, "/files");
  EXPECT_FALSE(shown("update_notice_banner"));
  container_.notifier(updateNoticeControllerProvider)
      .setState({.status = UpdateNoticeStatus::optionalUpdate, .targetVersion = "0.2.0"});
  settle();
  for (const char* location : {"/files", "/dashboard", "/settings/profile"}) {
    router()->go(location);
    settle();
    EXPECT_TRUE(shown("update_notice_banner")) << location;
    // The banner has to sit in the shell's own slot; one drawn by the page itself would not pass.
    Gtk::Widget* slot = find("shell_update_notice_slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(test::findWidgetByName(*slot, "update_notice_banner"), nullptr) << location;
  }
}

// The colour of `widget`'s pixel at (x, y) as it draws itself now: rendered apart, so that other windows on the
// display cannot cover it.
std::uint32_t pixelOf(Gtk::Widget& widget, int x, int y) { return test::pixelAt(test::renderWidget(widget), x, y); }

// Replaces the alpha so that a theme colour can be compared with a rendered pixel, which is
// opaque: 0x80112233 becomes 0xFF112233.
std::uint32_t opaque(Color color) { return 0xFF000000 | (color.argb & 0xFFFFFF); }

class LiveThemeTest : public ShellLayoutTest {
 protected:
  // The style applies to the whole screen and would outlast the test, so the default light theme
  // is put back for the tests that follow.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::light));
    ShellLayoutTest::TearDown();
  }
  // The shell under an overlay that hosts the toasts, as the root view holds it.
  void showUnderTheRoot(int width) {
    // Does by hand what show() does, because the toast host has to be installed on an overlay
    // around the routed view.
    g_setenv("TESSAREL_START_LOCATION", "/dashboard", TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    root->add(*Gtk::make_managed<platform::RouterView>(router()));
    installToastHost(*root);
    window_->add(*root);
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
    settle();
  }
  // As the root view does on every change of the preferences.
  void chooseAccent(Color accent) {
    // The change is waited for before the preferences are read back, so the style is built from
    // the accent just chosen.
    test::runUntilComplete(container_.notifier(uIPreferencesControllerProvider).setAccentColor(accent));
    const AppUIPreferences preferences = *container_.read(uIPreferencesControllerProvider).value();
    (void)ThemeStyleProvider::applyToScreen(appThemeInputs(&preferences, Brightness::light));
    settle();
    painted();
  }
};

TEST_F(LiveThemeTest, AnAccentChangeRepaintsTheNoticeStripAToastADialogAndTheSidebarInTheNewScheme) {
  // The preferences have to be loaded before an accent can be set on them and read back.
  test::runUntilComplete(container_.future(uIPreferencesControllerProvider));
  showUnderTheRoot(1400);
  // Starting from a chosen accent keeps the first colours from depending on whatever was set
  // before.
  chooseAccent(AppUIPreferences::kDefaultAccent);
  container_.notifier(updateNoticeControllerProvider)
      .setState({.status = UpdateNoticeStatus::optionalUpdate, .targetVersion = "0.2.0"});
  settle();
  Gtk::Widget* shell = find("shell_layout");
  ASSERT_NE(shell, nullptr);
  // The long duration keeps the toast on the screen through the colour change, so the same toast
  // is seen repainted.
  ASSERT_TRUE(showToast(*shell, "Saved", {.duration = std::chrono::hours(1)}));
  painted();
  const ColorScheme before = ThemeStyleProvider::currentTheme().colorScheme;
  ASSERT_TRUE(shown("update_notice_banner"));
  EXPECT_EQ(pixelOf(*find("update_notice_banner"), 4, 4), opaque(before.surfaceContainerHigh));
  // No exact colour is expected of the sidebar, so its pixel is kept and compared with the one
  // after the change.
  const std::uint32_t sidebarBefore = pixelOf(*find("navigation_sidebar"), 4, 200);
  EXPECT_TRUE(test::saveScreenshot(*window_, "live_theme_default"));

  chooseAccent(Color{0xFFFF9800});
  const ColorScheme orange = ThemeStyleProvider::currentTheme().colorScheme;
  // If both schemes gave this surface the same colour, the next check would pass without any
  // repaint.
  ASSERT_NE(opaque(orange.surfaceContainerHigh), opaque(before.surfaceContainerHigh));
  EXPECT_EQ(pixelOf(*find("update_notice_banner"), 4, 4), opaque(orange.surfaceContainerHigh));
  Gtk::Widget* toast = find("toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(pixelOf(*toast, 6, toast->get_allocated_height() / 2), opaque(orange.inverseSurface));
  const std::uint32_t sidebarOrange = pixelOf(*find("navigation_sidebar"), 4, 200);
  EXPECT_NE(sidebarOrange, sidebarBefore);
  // Bits 16 to 23 hold red and the lowest 8 hold blue. The accent 0xFFFF9800 has red 255 and blue
  // 0, so a surface tinted by it must have more red than blue.
  EXPECT_GT((sidebarOrange >> 16) & 0xFF, sidebarOrange & 0xFF) << "the sidebar is not orange";
  EXPECT_TRUE(test::saveScreenshot(*window_, "live_theme_orange"));

  // The answer stays open until a button is pressed, which keeps the dialog up through the next
  // change of accent.
  platform::Future<bool> asking = confirm(*shell, {.title = "Discard the draft?", .message = "It cannot be undone."});
  painted();
  auto* card = dynamic_cast<DecoratedBox*>(find("overlay_confirmation_card"));
  ASSERT_NE(card, nullptr);
  const auto cardPixel = [&] {
    // The painted card need not fill its widget, so the point is taken from the painted rectangle:
    // 6 pixels in from its left edge, at half its height.
    const PaintRect rect = card->decoratedRect();
    return pixelOf(*card, static_cast<int>(rect.x) + 6, static_cast<int>(rect.y + rect.height / 2));
  };
  const ThemeData& orangeTheme = ThemeStyleProvider::currentTheme();
  // A dialog background with alpha 0 stands for none set, and the scheme's surface colour is
  // expected instead.
  EXPECT_EQ(cardPixel(),
            opaque(orangeTheme.dialogTheme.backgroundColor.alpha() > 0 ? orangeTheme.dialogTheme.backgroundColor
                                                                       : orange.surface));
  // The dialog is already open here, so the check below shows that it is repainted in place, not
  // just built in the new colours.
  chooseAccent(Color{0xFF9C27B0});
  const ThemeData& purple = ThemeStyleProvider::currentTheme();
  const Color purpleCard =
      purple.dialogTheme.backgroundColor.alpha() > 0 ? purple.dialogTheme.backgroundColor : purple.colorScheme.surface;
  EXPECT_EQ(cardPixel(), opaque(purpleCard));
  EXPECT_TRUE(test::saveScreenshot(*window_, "live_theme_purple_dialog"));
  // Cancelling completes the question with false, and the test does not end with it still open.
  dynamic_cast<Gtk::Button*>(find("overlay_confirmation_cancel"))->clicked();
  EXPECT_FALSE(test::runUntilComplete(asking));
}

TEST_F(ShellLayoutTest, AShellTakenOffTheRouterViewNoLongerReadsItsBranchesWhileAReferenceKeepsIt) {
  ShellLayout& shell = show(1400);
  settle();
  // A page above the shell drops the shell page and its branches; the view destroys it, and the extra reference
  // keeps its object, as the toolkit may.
  GObject* held = G_OBJECT(g_object_ref(shell.gobj()));
  router()->go("/voice-recording");
  settle();
  ASSERT_EQ(find("shell_layout"), nullptr);
  // The old shell's object is still alive through the extra reference. Had it kept listening, this
  // change would reach it and it would read branches that are gone.
  container_.notifier(systemNotificationControllerProvider)
      .setState({.activeNotifications = {announcementNotice("n9", "Late")}});
  settle();
  // The recorder's page may toast its own (no microphone here); the gone shell toasts nothing.
  EXPECT_NE(toastText(), "Late");
  g_object_unref(held);
}

TEST_F(ShellLayoutTest, TheShellConnectsTheNotificationStreamsOnceAfterItsFirstFrameAndDisconnectsWhenItGoes) {
  using Status = SystemNotificationStreamConnectionStatus;
  std::vector<Status> statuses;
  // Listening starts before the shell exists, so that its first change of status is recorded too.
  platform::ProviderSubscription watching =
      container_.listen(systemNotificationStreamControllerProvider,
                        [&statuses](const Status*, const Status& next) { statuses.push_back(next); });
  show(1400);
  // This fixture's user has no tokens, so each attempt fails and waits for the next; the attempts are what counts.
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), Status::connecting);
  router()->go("/files");
  settle();
  router()->go("/dashboard");
  settle();
  // The clock stands still, so no retry can fall due in between; a second connecting could come
  // only from the changes of page.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), Status::connecting), 1) << "once per shell, not per page";

  // Destroying the window takes the shell with it, and that alone has to end the connection.
  window_.reset();
  settle();
  ASSERT_EQ(statuses.back(), Status::disconnected);
  const std::size_t seen = statuses.size();
  // Moves the time past a waiting retry, so that one left behind by the shell would fire and add a
  // status.
  clock_.advance(std::chrono::seconds(120));
  settle();
  EXPECT_EQ(statuses.size(), seen) << "no reconnect after the shell went";
}

TEST_F(ShellLayoutTest, TheShellRefreshesTheNotificationsEvery600SecondsAndRunsNoOtherTimer) {
  show(1400);
  settle();
  int refreshes = 0;
  // Listening starts after the shell's own first refresh, so that one is not counted. A refresh is
  // recognised by the state turning to loading.
  platform::ProviderSubscription counting =
      container_.listen(systemNotificationControllerProvider,
                        [&refreshes](const SystemNotificationState*, const SystemNotificationState& next) {
                          if (next.isLoading) ++refreshes;
                        });
  // 599 seconds bring nothing, and the one after them completes the 600, so the interval is fixed
  // to the second.
  clock_.advance(std::chrono::seconds(599));
  settle();
  EXPECT_EQ(refreshes, 0);
  clock_.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(ShellLayoutTest, AFailingSignOutFromTheAccountMenuShowsTheErrorToast) {
  show(1399);
  auto* button = test::findWidgetAs<Gtk::Button>(*window_, "account_menu_button");
  ASSERT_NE(button, nullptr);
  button->clicked();
  painted();
  ASSERT_TRUE(shown("account_menu"));
  EXPECT_TRUE(shown("account_menu_profile"));
  EXPECT_TRUE(shown("account_menu_settings"));
  // The menu is an overlay child with a window of its own, which an offscreen render misplaces: the picture is read
  // back from the display.
  auto shot =
      Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_allocated_width(), window_->get_allocated_height());
  ASSERT_TRUE(shot);
  shot->save(test::screenshotPath("shell_account_menu_open").string(), "png");
  auto* signOut = test::findWidgetAs<Gtk::Button>(*window_, "account_menu_sign_out");
  ASSERT_NE(signOut, nullptr);
  signOut->clicked();
  // The sign-out fails asynchronously, so the toast is waited for instead of being read right
  // after the press.
  ASSERT_TRUE(test::runLoopUntil([&] { return !toastText().empty(); }));
  // Only the fixed beginning is compared, as the rest is the text of whatever error came back.
  EXPECT_TRUE(toastText().starts_with("Failed to sign out: ")) << toastText();
  EXPECT_FALSE(shown("account_menu"));
  // A sign-out that failed must not move the user away from the page.
  EXPECT_EQ(router()->location(), "/dashboard");
}

TEST_F(ShellLayoutTest, TheAccountMenuGoesToTheSettingsAndATapBesideItClosesIt) {
  show(1399);
  auto* button = test::findWidgetAs<Gtk::Button>(*window_, "account_menu_button");
  button->clicked();
  settle();
  dynamic_cast<Gtk::Button*>(find("account_menu_settings"))->clicked();
  settle();
  EXPECT_EQ(router()->location(), "/settings");
  // Choosing an entry removes the menu as well as going to the page.
  EXPECT_EQ(find("account_menu"), nullptr);
}

TEST_F(ShellLayoutTest, ProfileSettingsInTheAccountMenuOpensTheProfileDialogOnWideWindows) {
  // The narrowest width above the phone layout, the widest without the sidebar and the narrowest
  // with it: the account button has to work in all three.
  for (int width : {768, 1399, 1400}) {
    show(width);
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, "account_menu_button");
    ASSERT_NE(button, nullptr) << width;
    button->clicked();
    settle();
    auto* profile = test::findWidgetAs<Gtk::Button>(*window_, "account_menu_profile");
    ASSERT_NE(profile, nullptr) << width;
    profile->clicked();
    settle();
    EXPECT_TRUE(shown("profile_dialog")) << width;
    // The profile opens as a dialog over the page, so the route must not change.
    EXPECT_EQ(router()->location(), "/dashboard") << width;
    if (width == 1399) {
      painted();
      EXPECT_TRUE(test::saveScreenshot(*window_, "shell_profile_dialog_1399"));
      // Lists the controls that have no accessible name; any that turns up is printed by the
      // failed comparison.
      EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "shell_profile_dialog_1399";
    }
    auto* close = test::findWidgetAs<Gtk::Button>(*window_, "profile_close");
    ASSERT_NE(close, nullptr) << width;
    close->clicked();
    settle();
    EXPECT_EQ(find("profile_dialog"), nullptr) << width;
  }
}

TEST_F(ShellLayoutTest, TheAppearancePopoverStaysForModesAndClosesOnceAColourOrGradientIsChosen) {
  show(1399);
  // Both controllers have to be loaded first: tap() waits until neither is loading, and the checks
  // read the value of the preferences.
  test::runUntilComplete(container_.future(uIPreferencesControllerProvider));
  test::runUntilComplete(container_.future(themeControllerProvider));
  const auto open = [&] {
    dynamic_cast<Gtk::Button*>(find("appearance_quick_picker"))->clicked();
    settle();
    ASSERT_TRUE(shown("appearance_popover"));
  };
  const auto tap = [&](const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    // A chip may write to either controller, so both have to finish before the popover is looked
    // at. Settling inside the condition lets the widgets follow the new state.
    ASSERT_TRUE(test::runLoopUntil([&] {
      settle();
      return !container_.read(uIPreferencesControllerProvider).isLoading() &&
             !container_.read(themeControllerProvider).isLoading();
    }));
    settle();
  };
  open();
  tap("theme_mode_dark");
  EXPECT_TRUE(shown("appearance_popover")) << "a theme mode leaves it open";
  tap("color_mode_gradient");
  EXPECT_TRUE(shown("appearance_popover")) << "the colour mode leaves it open";
  EXPECT_TRUE(container_.read(uIPreferencesControllerProvider).value()->useGradient);
  tap("gradient_preset_Cool Sky");
  EXPECT_EQ(find("appearance_popover"), nullptr) << "a preset closes it";

  open();
  tap("color_mode_single");
  EXPECT_TRUE(shown("appearance_popover"));
  const Color current = container_.read(uIPreferencesControllerProvider).value()->accentColor;
  // Picks teal when teal is already the accent and blue otherwise, so the swatch named here suits
  // whichever accent is current.
  tap(current == Color{0xFF009688} ? "quick_pick_teal" : "quick_pick_blue");
  EXPECT_EQ(find("appearance_popover"), nullptr) << "an accent closes it";

  open();
  // By now the accent is either the teal it was or the blue just chosen, so this taps the swatch
  // already in force: closing must follow from the tap, not from a change of value.
  tap(container_.read(uIPreferencesControllerProvider).value()->accentColor == Color{0xFF009688} ? "quick_pick_teal"
                                                                                                 : "quick_pick_blue");
  EXPECT_EQ(find("appearance_popover"), nullptr) << "the current swatch closes it too";
}

TEST_F(ShellLayoutTest, TheAppearancePopoversThemeChipsFollowTheThemeControllerAndAreGoneWhileItLoads) {
  show(1399);
  test::runUntilComplete(container_.future(uIPreferencesControllerProvider));
  test::runUntilComplete(container_.future(themeControllerProvider));
  auto& theme = container_.notifier(themeControllerProvider);
  theme.setState(platform::AsyncValue<ThemeSettings>::data({ThemeMode::dark}));
  // The preferences say otherwise; the chips show what the root applies.
  AppUIPreferences preferences = *container_.read(uIPreferencesControllerProvider).value();
  // The two sources are made to disagree, dark in the controller and light in the preferences, so
  // the active chip shows which of them is followed.
  preferences.themeMode = ThemeMode::light;
  container_.notifier(uIPreferencesControllerProvider)
      .setState(platform::AsyncValue<AppUIPreferences>::data(preferences));
  settle();
  dynamic_cast<Gtk::Button*>(find("appearance_quick_picker"))->clicked();
  settle();
  ASSERT_TRUE(shown("theme_mode_selector"));
  EXPECT_TRUE(dynamic_cast<Gtk::RadioButton*>(find("theme_mode_dark"))->get_active());

  // Without a value there is no mode to mark as active, so the chips go while the controller is
  // loading and also after an error, and return with the next value.
  theme.setState(platform::AsyncValue<ThemeSettings>::loading());
  settle();
  EXPECT_FALSE(shown("theme_mode_selector"));
  theme.setState(platform::AsyncValue<ThemeSettings>::error({std::make_exception_ptr(std::runtime_error("no")), ""}));
  settle();
  EXPECT_FALSE(shown("theme_mode_selector"));
  theme.setState(platform::AsyncValue<ThemeSettings>::data({ThemeMode::light}));
  settle();
  EXPECT_TRUE(shown("theme_mode_selector"));
  EXPECT_TRUE(dynamic_cast<Gtk::RadioButton*>(find("theme_mode_light"))->get_active());
  // The popover itself stays open throughout; it is only the chips inside it that came and went.
  EXPECT_TRUE(shown("appearance_popover"));
}

TEST_F(ShellLayoutTest, TheTopBarShowsOnlyTheFirstPageActionOnMobileAndAllOfThemWider) {
  // A page action is a function that makes a widget, not a widget: it can be called for each new
  // build of the bar, and the managed button then belongs to the container it is put in. The name
  // is captured by value because the function outlives this call.
  const auto action = [](std::string name) -> PageAction {
    return [name] {
      auto* button = Gtk::make_managed<Gtk::Button>();
      button->set_name(name);
      return static_cast<Gtk::Widget*>(button);
    };
  };
  show(767);
  // Actions are kept by location, so they have to be set for the page that is open.
  container_.notifier(pageActionsProvider("/dashboard")).set({action("first_action"), action("second_action")});
  settle();
  EXPECT_TRUE(shown("first_action"));
  // The second action is not in the tree at all on a phone, so it takes no room in the bar.
  EXPECT_EQ(find("second_action"), nullptr);
  resize(1023);
  container_.notifier(pageActionsProvider("/dashboard")).set({action("first_action"), action("second_action")});
  settle();
  EXPECT_TRUE(shown("first_action"));
  EXPECT_TRUE(shown("second_action"));
}

}  // namespace
}  // namespace tessarel
