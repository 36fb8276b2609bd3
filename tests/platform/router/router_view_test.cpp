/*
 * Checks that the view's widgets follow the router: which pages exist, which one is shown, and
 * when a page is destroyed. Widgets are found by the names that the route builders give them, and
 * comparing pointers before and after a navigation tells a kept widget from one built anew. The
 * view follows navigations through the run loop, so tests wait for a widget to appear before they
 * look at the rest. The fixture skips its tests where GTK has no display.
 */
#include "platform/router/router_view.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "platform/router/router.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

// The table holds only a pointer to this key, so the key has to outlive the routers; at namespace
// scope it does. Through it a test reaches the root navigator without a widget at hand.
const NavigatorKey rootKey("root");

// The name is built from the matched location, so a page can be found whatever its query, while
// the label's text shows the full location.
Route labelled(std::string path) {
  Route route;
  route.path = std::move(path);
  route.page = [](const RouteState& state) -> Gtk::Widget* {
    auto* label = Gtk::make_managed<Gtk::Label>(state.location);
    label->set_name("page " + state.matchedLocation);
    return label;
  };
  return route;
}

RouterConfig shellTable() {
  RouterConfig config;
  config.rootNavigatorKey = &rootKey;
  ShellRoute shell;
  // The shell decides where its branches go, by packing the container's widget into its own
  // layout. The name "chrome" lets tests tell whether the shell is still there.
  shell.page = [](BranchContainer& branches) -> Gtk::Widget* {
    auto* chrome = Gtk::make_managed<Gtk::Box>();
    chrome->set_name("chrome");
    chrome->pack_start(branches.widget(), true, true);
    return chrome;
  };
  ShellBranch first;
  first.routes.push_back(labelled("/one"));
  ShellBranch second;
  second.routes.push_back(labelled("/two"));
  shell.branches = {first, second};
  config.routes.push_back(shell);
  config.routes.push_back(labelled("/above"));
  config.notFound = [](const RouteState& state) -> Gtk::Widget* {
    auto* label = Gtk::make_managed<Gtk::Label>("Page not found: " + state.path);
    label->set_name("not found");
    return label;
  };
  return config;
}

class RouterViewTest : public testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running, so the bodies may create windows without
  // asking again.
  void SetUp() override {
    if (!test::ensureGtk()) GTEST_SKIP() << "no display";
  }
  // The router started at "/one" in the window, with "/above" pushed over the shell when asked.
  static RouterView* shownIn(Gtk::Window& window, const std::shared_ptr<Router>& router, bool above) {
    // The router is started first, so the view has a page to show when it is built. The window
    // owns the managed view, and the returned pointer is good only as long as that window lives.
    router->start("/one");
    auto* view = Gtk::make_managed<RouterView>(router);
    window.add(*view);
    window.show_all();
    if (above) {
      router->push("/above");
      // A failed wait is recorded but does not stop here, since the fatal form needs a function
      // that returns nothing.
      EXPECT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*view, "page /above") != nullptr; }));
    }
    return view;
  }
};

// A holder whose children's pages show inside it, keyed so that it stays.
RouterConfig nestedViewTable() {
  RouterConfig config;
  Route holder;
  holder.path = "/hub";
  holder.pageKey = [](const RouteState&) { return std::string("hub_shell"); };
  holder.nestedShell = [](const RouteState&, NestedContainer& children) -> Gtk::Widget* {
    auto* chrome = Gtk::make_managed<Gtk::Box>();
    chrome->set_name("hub chrome");
    chrome->pack_start(children.widget(), true, true);
    return chrome;
  };
  // The children have relative paths and no key of their own, so "/hub/a" and "/hub/b" are
  // separate pages inside one kept holder.
  holder.children = {labelled("a"), labelled("b")};
  config.routes.push_back(holder);
  return config;
}

TEST_F(RouterViewTest, ANestedShellsChildrenShowInsideItAndTheShellStays) {
  auto router = Router::create(nestedViewTable());
  router->start("/hub/a");
  Gtk::Window window;
  auto* view = Gtk::make_managed<RouterView>(router);
  window.add(*view);
  window.show_all();
  Gtk::Widget* chrome = test::findWidgetByName(*view, "hub chrome");
  ASSERT_NE(chrome, nullptr);
  // The search begins at the holder's widget and not at the view, which proves that the page lies
  // inside it.
  Gtk::Widget* a = test::findWidgetByName(*chrome, "page /hub/a");
  ASSERT_NE(a, nullptr);
  router->go("/hub/b");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*view, "page /hub/b") != nullptr; }));
  // The same pointer means that the holder was not rebuilt when its child changed.
  EXPECT_EQ(test::findWidgetByName(*view, "hub chrome"), chrome);
  EXPECT_NE(test::findWidgetByName(*chrome, "page /hub/b"), nullptr);
  EXPECT_TRUE(Navigator::of(*test::findWidgetByName(*chrome, "page /hub/b")).isCurrent());
  // The navigator found from the holder's widget counts as current along with its child's, as both
  // are on screen.
  EXPECT_TRUE(Navigator::of(*chrome).isCurrent());
}

TEST_F(RouterViewTest, ABranchPageStaysAliveWhileAnotherBranchAndARootPageAreShown) {
  auto router = Router::create(shellTable());
  Gtk::Window window;
  RouterView* view = shownIn(window, router, false);
  test::pumpEvents();

  Gtk::Widget* one = test::findWidgetByName(*view, "page /one");
  ASSERT_NE(one, nullptr);
  // The page navigates through the navigator found from its own widget, the way a button on it
  // would.
  Navigator::of(*one).go("/two");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*view, "page /two") != nullptr; }));
  EXPECT_EQ(test::findWidgetByName(*view, "page /one"), one);

  rootKey.navigator()->push("/above");
  // Being built is not enough: the page also has to be the view's visible child, on top of the
  // shell.
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* above = test::findWidgetByName(*view, "page /above");
    return above && view->get_visible_child() == above;
  }));
  // A page that is covered still reaches the router, and is given the router's current location
  // and not its own.
  EXPECT_EQ(Navigator::of(*one).location(), "/above");

  // No route matches, so the shell leaves the root stack, and its widget has to go with it.
  router->go("/nowhere");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*view, "not found") != nullptr; }));
  EXPECT_EQ(test::findWidgetByName(*view, "chrome"), nullptr);
}

// A wide page kept under the shown one, in another branch or under the shell, does not hold the window at its width.
TEST_F(RouterViewTest, OnlyTheShownPageAsksForItsWidth) {
  auto router = Router::create(shellTable());
  Gtk::Window window;
  RouterView* view = shownIn(window, router, false);
  Gtk::Widget* one = test::findWidgetByName(*view, "page /one");
  ASSERT_NE(one, nullptr);
  one->set_size_request(900, 700);
  const auto widthAsked = [view] {
    int minimum = 0;
    int natural = 0;
    view->get_preferred_width(minimum, natural);
    return minimum;
  };
  // Shows first that the request takes effect while the page is visible. Without this the later
  // checks for less than 900 would pass even if it had been ignored.
  ASSERT_GE(widthAsked(), 900);

  router->go("/two");
  EXPECT_TRUE(test::runLoopUntil([&] { return widthAsked() < 900; })) << "another branch's page";
  // Going back makes the view wide again, so that the next check measures a drop caused by the
  // page above the shell.
  router->go("/one");
  ASSERT_TRUE(test::runLoopUntil([&] { return widthAsked() >= 900; }));
  router->push("/above");
  EXPECT_TRUE(test::runLoopUntil([&] { return widthAsked() < 900; })) << "the shell under a page above it";
}

TEST_F(RouterViewTest, ARebuiltRouterIsFollowedAndItsRedirectIsShownWithTheKeptPages) {
  auto router = Router::create(shellTable());
  Gtk::Window window;
  RouterView* view = shownIn(window, router, true);
  Gtk::Widget* one = test::findWidgetByName(*view, "page /one");

  RouterConfig elsewhere = shellTable();
  // The new table redirects away from the very page that is on top, so taking over has to remove
  // "/above" and show "/two" in the second branch.
  elsewhere.redirect = [](const RouteState& state) -> std::optional<std::string> {
    if (state.path == "/above") return "/two";
    return std::nullopt;
  };
  auto rebuilt = Router::create(std::move(elsewhere));
  rebuilt->takeOver(*router);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*view, "page /two") != nullptr; }));
  EXPECT_EQ(test::findWidgetByName(*view, "page /above"), nullptr);
  // The first branch's page is carried over with its widget, although the router and its table are
  // new.
  EXPECT_EQ(test::findWidgetByName(*view, "page /one"), one);
  EXPECT_EQ(view->router(), rebuilt);

  // The kept view now obeys the new router. The cast gives null while the stack cannot be found,
  // which only makes the wait go on.
  rebuilt->goBranch(0);
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* branches = dynamic_cast<Gtk::Stack*>(test::findWidgetByName(*view, "router_branches"));
    return branches && branches->get_visible_child() == test::findWidgetByName(*view, "router_branch_0");
  }));
}

// A page the router no longer shows is destroyed, with all it holds, and not just taken off the screen.
TEST_F(RouterViewTest, APageTheRouterLeavesIsDestroyed) {
  auto router = Router::create(shellTable());
  Gtk::Window window;
  RouterView* view = shownIn(window, router, true);
  bool aboveGone = false;
  bool shellGone = false;
  // A weak reference does not keep the widget alive; GObject calls the function when the widget is
  // disposed, which sets the flag. A widget merely taken out of its container but still held
  // elsewhere would leave it false.
  const auto watch = [](Gtk::Widget* widget, bool& gone) {
    ASSERT_NE(widget, nullptr);
    g_object_weak_ref(
        G_OBJECT(widget->gobj()), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &gone);
  };
  watch(test::findWidgetByName(*view, "page /above"), aboveGone);
  watch(test::findWidgetByName(*view, "chrome"), shellGone);

  router->pop();
  ASSERT_TRUE(test::runLoopUntil([&] { return aboveGone; }));
  // Popping the page above must not take the shell with it; only leaving the shell's routes does
  // that.
  EXPECT_FALSE(shellGone);
  router->go("/nowhere");
  EXPECT_TRUE(test::runLoopUntil([&] { return shellGone; }));
}

}  // namespace
}  // namespace tessarel::platform
