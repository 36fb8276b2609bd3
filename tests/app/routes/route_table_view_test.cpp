/*
 * Drives the real route table through a router view in a real window and checks which page,
 * location, flags and log lines come out. The fixture supplies a fake backend, a virtual clock
 * moved by hand and a provider container whose auth state the tests write directly. A test usually
 * signs in, shows the window, navigates and lets the main loop run before it looks widgets up by
 * name. The start location comes from an environment variable, so it has to be set before the
 * router is first read. One test needs no window and works on a provider container of its own.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/router/page_actions_provider.h"
#include "app/routes/route_table.h"
#include "hub/providers/panel_controller.h"
#include "platform/async/clock.h"
#include "platform/router/location.h"
#include "platform/router/route_tree.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/error_view.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::route_table_view_test {
namespace {

constexpr const char* kTimeout = "OAuth callback timeout - redirecting to login";

// The shell of a signed-in page checks for updates on its own: against a fake backend that knows nothing.
class RouteTableViewTest : public testing::Test {
 protected:
  // The log recording and the clock are in place before the container creates a router, so timers
  // and messages of the routes are caught from the start.
  void SetUp() override {
    if (!test::ensureGtk()) GTEST_SKIP() << "no display";
    Config::overrideRestBaseUrl(backend_.baseUrl());
    test::startRecordingLogs();
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
    clock_.setAutoAdvance(false);
    g_unsetenv("TESSAREL_START_LOCATION");
    // Signed out is a finished state holding a null user; a test that needs somebody signed in
    // overwrites it with signIn().
    setUser(nullptr);
  }
  // The window goes first, while the clock, the container and the backend its pages use still
  // exist. This also runs after SetUp has skipped the test, when both pointers are empty and
  // resetting them does nothing.
  void TearDown() override {
    window_.reset();
    scopedClock_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  void setUser(std::shared_ptr<User> user) {
    container_.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(user));
  }
  void signIn() { setUser(std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")); }
  // The first read creates the router, and later reads in a test work with that same one, so
  // environment and auth state that matter at the start must be set before this or show() is
  // called.
  std::shared_ptr<platform::Router> router() { return container_.read(authRouterProvider); }

  // The routed view in a real window, as the root view shows it.
  platform::RouterView& show() {
    window_ = std::make_unique<Gtk::Window>();
    auto* view = Gtk::make_managed<platform::RouterView>(router());
    window_->add(*view);
    window_->set_default_size(800, 600);
    window_->show_all();
    test::pumpEvents();
    return *view;
  }
  // A missing label and an empty one both give an empty string, which lets a test wait for a
  // non-empty result before it compares the text.
  std::string labelText(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "";
  }
  // Stops once the default main context has nothing ready to dispatch. A reply that arrives later
  // is not waited for, so tests that depend on one poll for its widget instead.
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // Members are destroyed from the bottom up: the container goes before the clock and the backend
  // that its providers may still be using.
  test::FakeBackend backend_;
  platform::VirtualClock clock_{1767225600000};
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(RouteTableViewTest, CodeOutsideTheViewTreeNavigatesOnTheRootNavigatorOnceTheViewIsBuilt) {
  signIn();
  // The root navigator exists only as long as a view does: it is empty before show(), usable after
  // it, and empty again once the window is destroyed.
  EXPECT_FALSE(rootNavigatorContext());
  show();
  ASSERT_TRUE(rootNavigatorContext());
  rootNavigatorContext()->push("/custom-prompts");
  // The location changes within the push itself, while the page's widgets appear later and have to
  // be awaited.
  EXPECT_EQ(rootNavigatorContext()->location(), "/custom-prompts");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "CustomPromptsScreen") != nullptr; }));
  window_.reset();
  EXPECT_FALSE(rootNavigatorContext());
}

TEST_F(RouteTableViewTest, TheDetailPagesCarryTheShellsRouteFlags) {
  struct Case {
    const char* location;
    platform::RouteFlags flags;
  };
  const platform::RouteFlags none;
  const platform::RouteFlags back{.backButton = true};
  const platform::RouteFlags ownHeader{.ownHeader = true};
  const platform::RouteFlags hub{.hub = true};
  // Flags are matched on whole path segments and without the query: "/cadix/projects" is part of
  // the hub but "/cadixes" is not. A child need not share its parent's flags, as "/settings/email"
  // has a back button and "/settings/email/preferences" has none.
  const std::vector<Case> cases = {
      {"/dashboard", none},        {"/claims", none},
      {"/claims/c1", ownHeader},   {"/reports?tab=all", none},
      {"/reports/r1", ownHeader},  {"/files", {.backButtonWhenCanPop = true}},
      {"/settings/profile", back}, {"/settings/policies/p1", back},
      {"/settings/email", back},   {"/settings/email/preferences", none},
      {"/settings", none},         {"/records", none},
      {"/records/r1", back},       {"/properties", none},
      {"/properties/p1", back},    {"/cadix", hub},
      {"/cadix/projects", hub},    {"/cadixes", none},
  };
  const platform::RouteTree& tree = router()->tree();
  for (const Case& c : cases) EXPECT_EQ(tree.flagsAt(c.location), c.flags) << c.location;
}

TEST_F(RouteTableViewTest, ALocationNoRouteMatchesShowsTheNotFoundPage) {
  signIn();
  show();
  router()->go("/nowhere");
  ASSERT_TRUE(test::runLoopUntil([&] { return !labelText("not_found_text").empty(); }));
  EXPECT_EQ(labelText("not_found_code"), "404");
  EXPECT_EQ(labelText("not_found_text"), "Page not found: /nowhere");

  auto* home = test::findWidgetByName(*window_, "not_found_dashboard");
  ASSERT_NE(home, nullptr);
  // Emitting the signal runs the handler at once, so the new location can be checked without
  // running the loop.
  dynamic_cast<Gtk::Button*>(home)->clicked();
  EXPECT_EQ(router()->location(), "/dashboard");
}

TEST_F(RouteTableViewTest, AnAssessmentRouteWithoutPayloadOrIdSaysSoAndLogsIt) {
  // The buffer may already hold records from earlier, so its size is noted here and only lines
  // logged after this point are read.
  const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
  platform::RouteState state;
  // The path ends where the id would stand, and neither a parameter nor a payload is set, so the
  // page has nothing to load an assessment from.
  state.location = state.path = "/assessments/";
  Gtk::Window window;
  window.add(*makeAssessmentWorkspacePage(container_, state, false));
  auto* label = test::findWidgetAs<Gtk::Label>(window, "centred_message");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "Assessment not found");
  const auto lines = test::logLines(first);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("[Router] /assessments/:id — NO assessment in extra and no id param; cannot load"),
            std::string::npos);
}

TEST_F(RouteTableViewTest, ACustomerQuoteOpensItsPageWithTheSummaryTitleItWasGiven) {
  signIn();
  show();
  auto summary = std::make_shared<CustomerQuoteSummary>();
  summary->title = "Roof repair quote";
  // The escaped slash keeps "cq/1" a single path segment; unescaped it would add a segment and the
  // location would have a different shape. The title travels in the payload under the key
  // "summary".
  router()->go("/assessments/asm-1/customer-quotes/cq%2F1", platform::RoutePayloadMap{{"summary", summary}});
  ASSERT_TRUE(test::runLoopUntil([&] { return !labelText("customer_quote_detail_title").empty(); }));
  EXPECT_EQ(labelText("customer_quote_detail_title"), "Roof repair quote");
}

TEST_F(RouteTableViewTest, TheHostedSignInCallbackWaitsFiveAndAHalfSecondsThenGivesUp) {
  // Set before show(), which creates the router, and unset right after it so that the value does
  // not reach later tests in the same process.
  g_setenv("TESSAREL_START_LOCATION", "/auth/callback?code=abc", TRUE);
  show();
  g_unsetenv("TESSAREL_START_LOCATION");
  ASSERT_NE(test::findWidgetByName(*window_, "oauth_callback_handler"), nullptr);
  ASSERT_NE(test::findWidgetByName(*window_, "sign_in_loading_screen"), nullptr);
  EXPECT_EQ(labelText("sign_in_loading_text"), "Completing sign-in...");
  // One millisecond short of the limit nothing may have happened; the next step makes 5499 + 1 =
  // 5500 ms, and then the timeout is logged once and the login page takes over.
  clock_.advance(std::chrono::milliseconds(5499));
  settle();
  EXPECT_TRUE(test::logRecords(kTimeout).empty());
  EXPECT_EQ(router()->location(), "/auth/callback?code=abc");
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(test::logRecords(kTimeout).size(), 1u);
  EXPECT_EQ(router()->location(), "/login");
}

TEST_F(RouteTableViewTest, AFilePreviewWithoutAFileItemSaysThereIsNothingToPreview) {
  signIn();
  show();
  // Four payloads that hold no file item: none at all, a bare string, an object of another type,
  // and a map that has the "item" key but a string under it.
  for (std::any payload : {std::any(), std::any(std::string("report.pdf")),
                           std::any(std::make_shared<Report>(Report::fromJson(Json{{"id", "r1"}}))),
                           std::any(platform::RoutePayloadMap{{"item", std::string("report.pdf")},
                                                              {"assessmentId", std::string("a1")}})}) {
    router()->go("/file-preview", payload);
    settle();
    EXPECT_EQ(labelText("centred_message"), "File preview not available");
    EXPECT_EQ(test::findWidgetByName(*window_, "FilePreviewScreen"), nullptr);
  }
}

TEST_F(RouteTableViewTest, APageWhoseBuildFailsShowsTheErrorViewWithTheFailuresText) {
  signIn();
  show();
  // The route table's own pages build; one that throws, under the table's error page.
  platform::Route failing;
  failing.path = "/broken";
  failing.page = [](const platform::RouteState&) -> Gtk::Widget* {
    throw std::runtime_error("The account could not be read");
  };
  platform::RouterConfig config;
  config.routes.emplace_back(std::move(failing));
  // The error page is taken from the real table's configuration, so the view checked below is the
  // one the application shows, though the failing route belongs to a separate router.
  config.errorPage = router()->tree().config().errorPage;
  auto broken = platform::Router::create(std::move(config));
  broken->start("/broken");
  // Destroyed, not only taken out: a router view taken out lives on as the root navigator.
  if (Gtk::Widget* shown = window_->get_child()) gtk_widget_destroy(shown->gobj());
  auto* view = Gtk::make_managed<platform::RouterView>(broken);
  window_->add(*view);
  window_->show_all();
  settle();
  auto* errorView = test::findWidgetAs<ErrorView>(*window_, "error_view");
  ASSERT_NE(errorView, nullptr);
  EXPECT_EQ(errorView->decoration().color, ThemeStyleProvider::currentTheme().colorScheme.errorContainer);
  EXPECT_EQ(labelText("error_view_text"), "The account could not be read");
  auto* icon = test::findWidgetAs<Gtk::Image>(*window_, "error_view_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->get_pixel_size(), 48);
}

TEST_F(RouteTableViewTest, TheHostedSignInCallbackGoesToTheLandingOnceTheUserArrives) {
  g_setenv("TESSAREL_START_LOCATION", "/auth/callback", TRUE);
  show();
  g_unsetenv("TESSAREL_START_LOCATION");
  // The user arrives at 1200 ms and the callback page still stands; at 1200 + 300 = 1500 ms the
  // landing page replaces it. That is well before the 5500 ms limit, so no timeout may be logged.
  clock_.advance(std::chrono::milliseconds(1200));
  signIn();
  settle();
  EXPECT_EQ(router()->location(), "/auth/callback");
  clock_.advance(std::chrono::milliseconds(300));
  settle();
  EXPECT_EQ(router()->location(), kSignInLandingLocation);
  EXPECT_NE(test::findWidgetByName(*window_, "SignInLandingScreen"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "oauth_callback_handler"), nullptr);
  EXPECT_TRUE(test::logRecords(kTimeout).empty());
}

TEST_F(RouteTableViewTest, TheActiveRouteFollowsEveryNavigationOfTheShell) {
  signIn();
  // Nothing has been published before a view is shown, and the provider then reads as an empty
  // string.
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "");
  g_setenv("TESSAREL_START_LOCATION", "/dashboard", TRUE);
  show();
  g_unsetenv("TESSAREL_START_LOCATION");
  settle();
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "/dashboard");
  for (const std::string location : {"/reports?view=list", "/properties/p1", "/dashboard"}) {
    router()->go(location);
    settle();
    // Only the path is published: "/reports?view=list" is expected as "/reports".
    EXPECT_EQ(container_.read(activeRouteLocationProvider), platform::Location::parse(location).path) << location;
  }
  router()->push("/tickets/t1");
  settle();
  // A page pushed over the shell does not count as the shell's navigation, so the active route
  // stays on the page underneath.
  EXPECT_EQ(container_.read(activeRouteLocationProvider), "/dashboard");
}

TEST(PageActionsProviderTest, ActionsArePublishedUnderTheirLocationAndDroppedWhenNobodyWatches) {
  platform::ProviderContainer container;
  int watched = 0;
  platform::ProviderSubscription dashboard =
      container.listen(pageActionsProvider("/dashboard"),
                       [&watched](const std::vector<PageAction>*, const std::vector<PageAction>&) { ++watched; });
  // Nobody watches "/reports" yet. The listener on "/dashboard" must stay silent and its list
  // empty, which shows that each location has its own actions.
  container.notifier(pageActionsProvider("/reports")).set({[]() -> Gtk::Widget* { return nullptr; }});
  EXPECT_EQ(watched, 0);
  EXPECT_TRUE(container.read(pageActionsProvider("/dashboard")).empty());
  // The subscription keeps the published list alive, so the single action set next can be read
  // back.
  platform::ProviderSubscription reports = container.listen(
      pageActionsProvider("/reports"), [](const std::vector<PageAction>*, const std::vector<PageAction>&) {});
  container.notifier(pageActionsProvider("/reports")).set({[]() -> Gtk::Widget* { return nullptr; }});
  EXPECT_EQ(container.read(pageActionsProvider("/reports")).size(), 1u);
  reports.close();
  // After the last subscription closes, the loop has to run before the list is dropped and reads
  // as empty again.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_TRUE(container.read(pageActionsProvider("/reports")).empty());
}

TEST_F(RouteTableViewTest, TheHubLandsOnItsPortfolioWithItsControlsInTheTopBar) {
  signIn();
  // The hub's bare address is opened before the view exists, and the location must have moved on
  // to the portfolio page by the time the shell is built.
  router()->go("/cadix");
  platform::RouterView& view = show();
  window_->resize(1100, 800);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(view, "cadix_shell") != nullptr; }));
  EXPECT_EQ(router()->location(), "/cadix/projects");
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return test::findWidgetByName(*window_, "cadix_embedded_menubar_controls") != nullptr; }));
  EXPECT_NE(test::findWidgetByName(*window_, "cadix_module_switch"), nullptr);
  EXPECT_NE(test::findWidgetByName(*window_, "project_picker"), nullptr);
  EXPECT_NE(test::findWidgetByName(view, "ProjectTab"), nullptr);
  // From 900 the module's rail stands beside the page.
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(view, "cadix_rail") != nullptr; }));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  test::saveScreenshot(*window_, "cadix_in_application_1100");
  // The bar acts from the location as it is when tapped: a panel opened since is kept.
  container_.notifier(cadix::panelControllerProvider).open(std::make_shared<cadix::ContactInspector>("c1"));
  ASSERT_TRUE(test::runLoopUntil([&] { return router()->location() == "/cadix/projects?inspect=contact:c1"; }));
  test::findWidgetAs<Gtk::Button>(*window_, "cadix_module_finance")->clicked();
  // The module changes from projects to finance while the query naming the open panel is carried
  // over unchanged.
  EXPECT_EQ(router()->location(), "/cadix/finance?inspect=contact:c1");
  router()->go("/dashboard");
  // Either sign of having left the hub ends this wait; the loop then settles before the controls
  // are required to be gone.
  ASSERT_TRUE(test::runLoopUntil([&] {
    return test::findWidgetByName(view, "DashboardScreen") != nullptr ||
           test::findWidgetByName(*window_, "cadix_embedded_menubar_controls") == nullptr;
  }));
  settle();
  EXPECT_EQ(test::findWidgetByName(*window_, "cadix_embedded_menubar_controls"), nullptr);
}

}  // namespace
}  // namespace tessarel::route_table_view_test
