/*
 * Runs the sidebar and the mobile drawer in a real GTK window and looks their parts up by widget
 * name. Preferences and the signed-in user are put straight into the provider container, and the
 * widgets react once events are pumped. Animation time comes from a virtual clock, so a test moves
 * the clock first and then lets real frames run, in which the widgets read the new time.
 */
#include "app/widgets/navigation/navigation_sidebar.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/core/auth_controller.h"
#include "app/widgets/navigation/mobile_navigation_menu.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class NavigationTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
    // Time now moves only through advance(), so an animation holds still between two steps however
    // long the test takes.
    clock_.setAutoAdvance(false);
  }
  void TearDown() override {
    // The widgets go first, while the clock that their animations read is still installed.
    window_.reset();
    scopedClock_.reset();
  }

  void setIconsOnly(bool iconsOnly) {
    AppUIPreferences preferences;
    preferences.showSidebarIconsOnly = iconsOnly;
    container_.notifier(uIPreferencesControllerProvider)
        .setState(platform::AsyncValue<AppUIPreferences>::data(preferences));
  }
  template <class W>
  W& show(W* widget) {
    // The widgets passed in are managed, so the window owns them: the returned reference is good
    // only until window_ is reset or replaced.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 700);
    window_->add(*widget);
    window_->show_all();
    test::pumpEvents();
    return *widget;
  }
  // Frames run in real time; each reads the virtual clock.
  void frames() {
    int ticks = 0;
    // The plus turns the lambda into the plain function pointer that GTK's C interface takes. Such
    // a lambda cannot capture, so the counter is handed over as user data.
    const guint id = gtk_widget_add_tick_callback(
        GTK_WIDGET(window_->gobj()),
        +[](GtkWidget*, GdkFrameClock*, gpointer count) -> gboolean {
          ++*static_cast<int*>(count);
          return G_SOURCE_CONTINUE;
        },
        &ticks, nullptr);
    // Ticks come at the start of a frame's work, so the second one shows that the frame before it
    // has gone through, layout included.
    test::runLoopUntil([&] { return ticks >= 2; }, std::chrono::seconds(2));
    // The callback writes to a local variable, so it must be removed before this method returns.
    gtk_widget_remove_tick_callback(GTK_WIDGET(window_->gobj()), id);
  }
  Gtk::Label* label(const std::string& name) { return test::findWidgetAs<Gtk::Label>(*window_, name); }

  // Members are destroyed in reverse order, so the window goes before the container, and the clock
  // outlives the scope that refers to it.
  platform::VirtualClock clock_{1767225600000};
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(NavigationTest, TheSidebarOpensInTheStoredStateAndAnimatesItsWidthOver300MsOnTheClock) {
  // Set before the sidebar is built, so that it opens at its full width with no animation.
  setIconsOnly(false);
  auto& sidebar = show(Gtk::make_managed<NavigationSidebar>(container_, "/dashboard", NavigationChromeParts{}));
  EXPECT_EQ(sidebar.currentWidth(), NavigationSidebar::kExpandedWidth);
  EXPECT_FALSE(sidebar.isAnimating());
  ASSERT_NE(label("navigation_sidebar_version"), nullptr);
  EXPECT_TRUE(std::string(label("navigation_sidebar_version")->get_text()).starts_with("Version "));

  setIconsOnly(true);
  // Lets the changed preference reach the sidebar. The clock has not moved, so the animation has
  // begun but made no progress.
  test::pumpEvents();
  EXPECT_TRUE(sidebar.isAnimating());
  auto* entry = test::findWidgetAs<Gtk::Button>(*window_, "navigation_sidebar_item_/dashboard");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->get_tooltip_text(), "Dashboard");
  // Half of the 300 ms. The width is only required to lie strictly between the two ends, which
  // leaves the easing curve free.
  clock_.advance(std::chrono::milliseconds(150));
  frames();
  EXPECT_GT(sidebar.currentWidth(), NavigationSidebar::kCollapsedWidth);
  EXPECT_LT(sidebar.currentWidth(), NavigationSidebar::kExpandedWidth);
  // Brings the total to exactly 300 ms, at which the animation must already be over and not one
  // frame short.
  clock_.advance(std::chrono::milliseconds(150));
  frames();
  EXPECT_EQ(sidebar.currentWidth(), NavigationSidebar::kCollapsedWidth);
  EXPECT_FALSE(sidebar.isAnimating());
  EXPECT_TRUE(std::string(label("navigation_sidebar_version")->get_text()).starts_with("v"));
  auto* toggle = test::findWidgetAs<Gtk::Button>(*window_, "navigation_sidebar_toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->get_tooltip_text(), "Expand sidebar");
}

TEST_F(NavigationTest, TheSidebarMarksTheEntryOfTheLocation) {
  auto& sidebar = show(Gtk::make_managed<NavigationSidebar>(container_, "/cadix/today", NavigationChromeParts{}));
  const auto active = [this](const std::string& route) {
    auto* entry = test::findWidgetByName(*window_, "navigation_sidebar_item_" + route);
    return entry && entry->get_style_context()->has_class("active");
  };
  EXPECT_TRUE(active("/cadix/today"));
  // No entry has a route that this location begins with, so the mark has to go without moving to
  // another entry.
  sidebar.setLocation("/cadix/projects");
  EXPECT_FALSE(active("/cadix/today"));
}

TEST_F(NavigationTest, TheDrawerNamesAUserWithoutNamesUserAndShowsU) {
  // The user is made from an id alone, with neither name nor email, which brings out the fallback
  // texts.
  container_.notifier(authControllerProvider)
      .setState(platform::AsyncValue<std::shared_ptr<User>>::data(std::make_shared<User>("user-1")));
  auto& drawer = show(Gtk::make_managed<MobileNavigationMenu>(container_, "/dashboard", NavigationChromeParts{}));
  drawer.open();
  test::pumpEvents();
  ASSERT_NE(label("drawer_user_name"), nullptr);
  EXPECT_EQ(label("drawer_user_name")->get_text(), "User");
  EXPECT_EQ(label("drawer_initials_avatar")->get_text(), "U");
  // Without an email the label is not created at all, rather than left blank.
  EXPECT_EQ(label("drawer_user_email"), nullptr);
}

TEST_F(NavigationTest, AFailingSignOutFromTheDrawerClosesItAndShowsTheErrorToast) {
  // The drawer lies over a page, and both are in the overlay before the window is shown.
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*Gtk::make_managed<Gtk::Label>("page"));
  auto* drawer = Gtk::make_managed<MobileNavigationMenu>(container_, "/dashboard", NavigationChromeParts{});
  overlay->add_overlay(*drawer);
  show(overlay);
  drawer->open();
  test::pumpEvents();
  auto* signOut = test::findWidgetAs<Gtk::Button>(*window_, "drawer_sign_out");
  ASSERT_NE(signOut, nullptr);
  signOut->clicked();
  // The failure is reported some time after the click, so the loop runs until the toast exists;
  // its label is dereferenced next.
  ASSERT_TRUE(test::runLoopUntil([&] { return label("toast_text") != nullptr; }));
  EXPECT_TRUE(std::string(label("toast_text")->get_text()).starts_with("Failed to sign out: "));
  EXPECT_FALSE(drawer->isOpen());
}

}  // namespace
}  // namespace tessarel
