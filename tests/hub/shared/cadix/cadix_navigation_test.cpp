/*
 * Drives a real router and GTK window to check that navigation starts from the router's current
 * location and that a widget gets its configuration from the scope around it. In a routing test
 * start() must run first: it builds the router, starts it at a location and shows its view, whose
 * pages hold a named button. The tests hand that button to the navigation calls as their context
 * and read the resulting scope back through it.
 */
#include "hub/shared/cadix/cadix_navigation.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;

class CadixNavigationTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // A router whose every "/cadix..." page is a button inside the host's configuration scope.
  void start(const std::string& location) {
    platform::RouterConfig config;
    const auto build = [this](const platform::RouteState&) -> Gtk::Widget* {
      auto* scope = Gtk::make_managed<CadixConfigScope>(config_);
      auto* button = Gtk::make_managed<Gtk::Button>("go");
      button->set_name("cadix_page_button");
      scope->pack_start(*button);
      return scope;
    };
    // No routes are registered, so each location falls through to notFound and gets this page.
    config.notFound = build;
    router_ = platform::Router::create(std::move(config));
    router_->start(location);
    auto* view = Gtk::make_managed<platform::RouterView>(router_);
    window_.add(*view);
    window_.show_all();
    test::pumpEvents();
  }

  // Looks the button up on each call, since a navigation may have built a new page; needs start()
  // first.
  Gtk::Widget& pageWidget() { return *test::findWidgetByName(window_, "cadix_page_button"); }

  std::shared_ptr<const CadixConfig> config_ =
      std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  std::shared_ptr<platform::Router> router_;
  Gtk::Window window_;
};

TEST_F(CadixNavigationTest, GoesFromTheRoutersLocationKeepingTheQueryInItsOrder) {
  start("/cadix/finance/cash?pane=programme:p1&who=team&inspect=task:p1:t1");
  EXPECT_EQ(cadixScopeFromRoute(pageWidget()).module, CadixModule::finance);
  EXPECT_EQ(cadixScopeFromRoute(pageWidget()).section.id, "cash");

  cadixGo(pageWidget(), CadixModule::project, {.section = overviewSection(CadixModule::project), .projectId = "p1"});
  ASSERT_TRUE(test::runLoopUntil([&] { return router_->location().starts_with("/cadix/projects"); }));
  // Of the three query entries who=team is dropped, while pane and inspect keep their order; the
  // scope below therefore reads back as mine.
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?pane=programme:p1&inspect=task:p1:t1");
  test::pumpEvents();
  const CadixScope scope = cadixScopeFromRoute(pageWidget());
  EXPECT_EQ(scope.projectId, "p1");
  EXPECT_EQ(scope.dayRailScope, DayRailScope::mine);
  // A go replaces the location.
  EXPECT_FALSE(platform::Navigator::of(pageWidget()).canPop());
}

TEST_F(CadixNavigationTest, TheNearestScopeGivesTheConfigurationAndOnlyANewObjectSignals) {
  Gtk::Button outside;
  EXPECT_EQ(CadixConfigScope::of(outside).basePath, "");
  EXPECT_FALSE(CadixConfigScope::of(outside).embedded);

  CadixConfigScope scope(config_);
  Gtk::Button inside;
  scope.pack_start(inside);
  EXPECT_EQ(CadixConfigScope::of(inside).basePath, "/cadix");
  int changes = 0;
  scope.signalChanged().connect([&changes] { ++changes; });
  scope.setConfig(config_);
  EXPECT_EQ(changes, 0);
  // An equal copy at a new address signals and the same pointer above does not: identity decides,
  // not the values.
  scope.setConfig(std::make_shared<const CadixConfig>(*config_));
  EXPECT_EQ(changes, 1);
  scope.remove(inside);
}

}  // namespace
}  // namespace cadix
