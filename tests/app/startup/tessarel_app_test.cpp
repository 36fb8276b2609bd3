/*
 * Mounts the root view in a real window on a signed-out session and checks what it shows and logs:
 * the sign-in page, the theme, the window's lifecycle and the toasts. Each test calls mount()
 * before it looks at the view, since that creates the widget and waits for the session's wiring.
 * Window changes are imitated with GDK events sent to the widget, or by calling the lifecycle
 * handler directly, and are then read back from the log. Timers run on the virtual clock, which
 * the tests advance by hand.
 */
#include "app/startup/tessarel_app.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <regex>
#include <string>
#include <vector>

#include "app/routes/route_table.h"
#include "platform/router/router.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/theme/ui_preferences_store.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "tests/app/core/session_test_env.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// The root view in a real window under Xvfb, on a container whose session runs against the fakes.
class TessarelAppTest : public SessionTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("POST", "/go-api/logs/frontend", 200, "{}");
  }

  // Mounts the root view and waits until its session is wired.
  TessarelApp& mount(int width = 1280, int height = 800) {
    // The widget is managed, so the window owns it once it is added and `app_` only borrows it.
    app_ = Gtk::make_managed<TessarelApp>(container_);
    window_.add(*app_);
    window_.set_default_size(width, height);
    window_.show_all();
    // ASSERT_TRUE needs a function returning void, so a failed wait is recorded here and the test
    // goes on.
    EXPECT_TRUE(runLoopUntil([this] { return hasLogged("info", "Application initialized successfully"); }, 20s));
    settle();
    return *app_;
  }

  [[nodiscard]] bool hasLogged(const std::string& level, const std::string& message) const {
    const std::vector<std::string> lines = logged(level);
    return std::find(lines.begin(), lines.end(), message) != lines.end();
  }

  // The lines of this test logged at info level that start with "[Lifecycle]", from `from` on.
  [[nodiscard]] std::vector<std::string> lifecycleLines(std::size_t from = 0) const {
    std::vector<std::string> lines;
    for (const std::string& line : logged("info")) {
      if (line.starts_with("[Lifecycle]")) lines.push_back(line);
    }
    // `from` is limited to the number of lines: with 3 lines, a start of 5 gives an empty list and
    // no iterator past the end.
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                    lines.end());
  }

  void focus(bool in) {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free drops a reference to the event's window, so one has to be taken for it here.
    event->focus_change.window = GDK_WINDOW(g_object_ref(window_.get_window()->gobj()));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = in;
    // Handed straight to the widget, so the test does not depend on a window manager to move the
    // focus.
    gtk_widget_send_focus_change(GTK_WIDGET(window_.gobj()), event);
    gdk_event_free(event);
    settle();
  }

  void iconify(bool iconified) {
    GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
    event->window_state.window = GDK_WINDOW(g_object_ref(window_.get_window()->gobj()));
    event->window_state.send_event = TRUE;
    // The mask names the bit that changed and the new state gives its value, so a state of 0 means
    // restored from the icon.
    event->window_state.changed_mask = GDK_WINDOW_STATE_ICONIFIED;
    event->window_state.new_window_state = iconified ? GDK_WINDOW_STATE_ICONIFIED : GdkWindowState(0);
    // Only the widget's handlers hear of this; the window on the display is not iconified.
    gtk_widget_event(GTK_WIDGET(window_.gobj()), event);
    gdk_event_free(event);
    settle();
  }

  // Read anew on each call, because a test may put another router in the provider.
  [[nodiscard]] std::shared_ptr<platform::Router> router() { return container_.read(authRouterProvider)->current(); }

  // The page the router shows now.
  [[nodiscard]] Gtk::Widget* page() {
    auto* view = findWidgetAs<Gtk::Stack>(window_, "app_router_view");
    return view ? view->get_visible_child() : nullptr;
  }

  bool gtk_ = ensureGtk();  // before the first widget
  Gtk::Window window_;
  TessarelApp* app_ = nullptr;
};

TEST_F(TessarelAppTest, ASignedOutStartShowsTheSignInPageInsideTheUsersCurrencyScopeUnderTheApplicationsName) {
  mount();
  EXPECT_EQ(Glib::get_application_name(), "Tessarel");
  EXPECT_EQ(router()->location(), "/login");
  ASSERT_NE(page(), nullptr);
  // The scope is looked up from the page itself, and the cast tells the user's scope from another
  // kind.
  EXPECT_NE(dynamic_cast<UserCurrencyScope*>(CurrencyScope::maybeOf(*page())), nullptr);
  EXPECT_TRUE(hasLogged("info", "Application initializing"));
  EXPECT_TRUE(saveScreenshot(window_, "root_view_login"));
}

TEST_F(TessarelAppTest, TheStoredPreferencesThemeTheWholeScreenAndAChangeSwapsTheSheet) {
  AppUIPreferences stored;
  stored.accentColor = Color{0xFF7E57C2};
  stored.fontSize = 20;
  stored.compactMode = true;
  // Written before the mount, so that the application finds them when it first loads its
  // preferences.
  runUntilComplete(UIPreferencesStore::write(stored.toJson()));
  mount();
  ASSERT_TRUE(runLoopUntil([] {
    const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
    return sheet && sheet->inputs.accent == Color{0xFF7E57C2};
  }));
  const ThemeSheet& sheet = *ThemeStyleProvider::screenSheet();
  // A font size of 20 gives 20 / 16 = 1.25.
  EXPECT_EQ(sheet.inputs.fontSizeFactor, 1.25);
  EXPECT_EQ(sheet.theme.cardTheme.margin, EdgeInsets::all(4));
  // The expected colour is computed by the theme from the same inputs, so a change of palette does
  // not break the test.
  EXPECT_EQ(sheet.theme.colorScheme.primary,
            AppTheme::getTheme(Color{0xFF7E57C2}, stored.appStyle, false, 1.25).colorScheme.primary);

  runUntilComplete(container_.notifier(uIPreferencesControllerProvider).setAccentColor(Color{0xFFE53935}));
  settle();
  // The sheet is fetched again, since the reference above belongs to the one before the change.
  EXPECT_EQ(ThemeStyleProvider::screenSheet()->inputs.accent, Color{0xFFE53935});
}

TEST_F(TessarelAppTest, TheWindowsStatesAreLoggedAsTheLifecycleAndAResumeLogsTheRouteAndTheStateItFinds) {
  mount();
  // Brings the window to the resumed state first, and the count taken next leaves out the lines
  // logged so far.
  focus(true);
  const std::size_t start = lifecycleLines().size();

  // Losing the focus gives "inactive", and iconifying gives "hidden" and "paused" together.
  // Restoring goes back through "hidden" and "inactive", and the focus ends it with "resumed".
  // Each backgrounded time counts from the line before, not from the start: 2500 ms at the
  // restore, then 0, then 500 at the resume.
  focus(false);
  clock_.advance(1s);
  iconify(true);
  clock_.advance(2500ms);
  iconify(false);
  clock_.advance(500ms);
  focus(true);

  const std::vector<std::string> lines = lifecycleLines(start);
  // Only the form of the time stamp is matched, not its value.
  const std::string at = R"( at \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})";
  const std::vector<std::string> expected = {
      "\\[Lifecycle\\] inactive" + at,
      "\\[Lifecycle\\] hidden" + at,
      "\\[Lifecycle\\] paused" + at + " \\(backgrounded 0ms\\)",
      "\\[Lifecycle\\] hidden" + at + " \\(backgrounded 2500ms\\)",
      "\\[Lifecycle\\] inactive" + at + " \\(backgrounded 0ms\\)",
      "\\[Lifecycle\\] resumed" + at + " \\(backgrounded 500ms\\)",
      "\\[Lifecycle\\] resumed: route=\"/login\" auth\\(hasValue=true,loading=false,error=false\\) "
      "theme\\(hasValue=true,loading=false\\) prefs\\(hasValue=true,loading=false\\) backgrounded=500ms"};
  // Stops on a wrong count, as the loop below uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
  }
  EXPECT_EQ(app_->lifecycleState(), AppLifecycleState::resumed);
}

TEST_F(TessarelAppTest, TheFirstResumeLogsNoBackgroundedTimeAndStaysOnItsRoute) {
  mount();
  const std::size_t start = lifecycleLines().size();
  app_->didChangeAppLifecycleState(AppLifecycleState::resumed);
  const std::vector<std::string> lines = lifecycleLines(start);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].find("backgrounded"), std::string::npos) << lines[0];
  // With no time in the background to measure, the first line leaves the figure out and the
  // summary gives -1.
  EXPECT_TRUE(lines[1].ends_with(" backgrounded=-1ms")) << lines[1];
  EXPECT_EQ(router()->location(), "/login");
  EXPECT_TRUE(logged("warn").empty());
}

TEST_F(TessarelAppTest, ResumingOnARouterWithoutALocationGoesToTheRoot) {
  mount();
  platform::Route home;
  home.path = "/";
  home.page = [](const platform::RouteState&) -> Gtk::Widget* { return Gtk::make_managed<Gtk::Label>("home"); };
  // The router is created but not sent anywhere, which is why its location is empty.
  std::shared_ptr<platform::Router> unstarted = platform::Router::create({.routes = {home}});
  container_.notifier(authRouterProvider).setState(unstarted);
  settle();
  ASSERT_EQ(unstarted->location(), "");

  app_->didChangeAppLifecycleState(AppLifecycleState::resumed);
  EXPECT_TRUE(lifecycleLines().back().starts_with("[Lifecycle] resumed: route=\"\" ")) << lifecycleLines().back();
  // The whole list of warnings is compared, so the missing route must be reported once and nothing
  // else with it.
  EXPECT_EQ(logged("warn"), std::vector<std::string>{kResumedWithoutRouteLog});
  EXPECT_EQ(unstarted->location(), "/");
}

TEST_F(TessarelAppTest, ToastsOfEveryKindStackAtTheTopRightOfTheRootFourHundredWide) {
  mount();
  ASSERT_NE(page(), nullptr);
  showInfoToast(*page(), "Your changes are being synced.");
  showSuccessToast(*page(), "Profile saved.");
  showWarningToast(*page(), "Your session expires in five minutes.");
  showErrorToast(*page(), "Could not restore your session.");
  settle();

  Gtk::Widget* host = findWidgetByName(window_, "toast_host");
  ASSERT_NE(host, nullptr);
  // The slide in runs on the frame clock, in real time; the toasts' own timers stay on the virtual clock.
  ASSERT_TRUE(pollUntil([host] {
    for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(host)->get_children()) {
      // GTK reports a child as revealed only when its transition has ended, so positions are
      // measured on toasts at rest.
      if (!dynamic_cast<Gtk::Revealer*>(child)->get_child_revealed()) return false;
    }
    return true;
  }));
  int x = 0;
  int y = 0;
  // Gives the host's top left corner in the root view's coordinates.
  ASSERT_TRUE(host->translate_coordinates(*app_, 0, 0, x, y));
  EXPECT_EQ(host->get_allocated_width(), 400);
  // In a root view 1280 wide the host reaches from 864 to 1264, 16 short of the edge.
  EXPECT_EQ(x + host->get_allocated_width(), app_->get_allocated_width() - 16);
  EXPECT_EQ(y, 16);
  // All four are present at once; none has taken another's place.
  EXPECT_EQ(dynamic_cast<Gtk::Container*>(host)->get_children().size(), 4U);
  EXPECT_TRUE(hasLogged("error", "User-visible error: Could not restore your session."));
  EXPECT_TRUE(saveScreenshot(window_, "root_view_toasts"));
}

}  // namespace
}  // namespace tessarel::test
