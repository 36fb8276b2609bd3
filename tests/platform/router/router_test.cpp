/*
 * Checks route matching, location parsing, redirects and page stacks without building a widget, so
 * the router is tested apart from its view. A router test builds a route table, creates a router
 * from it, starts it, then navigates and reads back the location, the stacks and the page ids; an
 * id that stays the same means that the page was kept. The nested-shell tests use a smaller table
 * of their own. Stacks can be read straight after a call, but listeners are told through the run
 * loop and have to be waited for.
 */
#include "platform/router/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/router/location.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

// A page builder that makes no widget: the router itself holds none.
Gtk::Widget* noWidget(const RouteState&) { return nullptr; }

// A child path without a leading slash is joined to its parent's, so "/contacts" with the child
// ":contactId/rates" gives the pattern "/contacts/:contactId/rates".
Route page(std::string path, std::vector<Route> children = {}) {
  Route route;
  route.path = std::move(path);
  route.page = noWidget;
  route.children = std::move(children);
  return route;
}

// Makes a route with no page that only sends the navigation on. The target is captured by value,
// because the redirect runs after this call has returned and its arguments are gone.
Route redirectTo(std::string path, std::string target) {
  Route route;
  route.path = std::move(path);
  route.redirect = [target](const RouteState&) { return std::optional<std::string>(target); };
  return route;
}

// Order matters here. The first route that covers a location wins, and one test reaches into the
// table by index: the shell has to stay at config.routes[5] and "/settings" at routes[1] of branch
// 2. A route added before either of them shifts these numbers.
RouterConfig table() {
  RouterConfig config;
  config.routes.push_back(redirectTo("/", "/dashboard"));
  config.routes.push_back(page("/assessments/:id"));
  config.routes.push_back(page("/assessments/tender/:id"));
  config.routes.push_back(page("/assessments/:assessmentId/quotes/:quoteRequestId"));
  config.routes.push_back(page("/voice-recording"));
  ShellRoute shell;
  shell.page = [](BranchContainer&) -> Gtk::Widget* { return nullptr; };
  ShellBranch dashboard;
  dashboard.routes.push_back(page("/dashboard"));
  ShellBranch contacts;
  contacts.routes.push_back(page("/contacts", {page(":contactId/rates"), page(":contactId/quote-history")}));
  ShellBranch settings;
  // Being first in its branch makes "/settings/profile" the page on which the branch opens when it
  // is shown for the first time.
  settings.routes.push_back(page("/settings/profile"));
  // A child of a branch page that is shown over the shell: its own page goes on the root stack,
  // while "/settings" stays beneath it in the branch.
  Route triggers = page("triggers");
  triggers.aboveShell = true;
  settings.routes.push_back(page("/settings", {triggers, page("policies/:policyId")}));
  // Tests address branches by their place in this list: 0 is the dashboard, 1 contacts, 2
  // settings.
  shell.branches = {dashboard, contacts, settings};
  config.routes.push_back(shell);
  config.routes.push_back(page("/tickets/:ticketId"));
  return config;
}

// The last level is the deepest route matched, and its pattern is the full one, joined from the
// top route down. It is copied into the result before the local tree is destroyed.
std::string matchedPattern(const std::string& location) {
  const RouteTree tree(table());
  const auto match = tree.match(Location::parse(location));
  return match ? match->levels.back().node->pattern : "none";
}

struct MatchCase {
  std::string location;
  std::string pattern;
};

// A route has to cover the whole path before its place in the table counts. "/assessments/tender"
// has two segments, so "/assessments/:id" takes it with the id "tender"; "/assessments/tender/x"
// has three, so the search goes on to "/assessments/tender/:id". The query and a trailing slash
// play no part.
TEST(RouteTreeTest, ALocationMatchesTheFirstRouteThatCoversEverySegment) {
  const std::vector<MatchCase> cases = {
      {"/", "/"},
      {"/assessments/123", "/assessments/:id"},
      {"/assessments/tender", "/assessments/:id"},
      {"/assessments/tender/x", "/assessments/tender/:id"},
      {"/assessments/a/quotes/q", "/assessments/:assessmentId/quotes/:quoteRequestId"},
      {"/assessments/123?chat=1", "/assessments/:id"},
      {"/contacts/c1/rates", "/contacts/:contactId/rates"},
      {"/contacts/", "/contacts"},
      {"/settings/profile", "/settings/profile"},
      {"/settings/policies/p1", "/settings/policies/:policyId"},
      {"/tickets/t1", "/tickets/:ticketId"},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(matchedPattern(c.location), c.pattern) << c.location;
}

// "/contacts/c1" finds nothing although "/contacts" has children: the parent covers one segment,
// and both children need another segment after the id. Likewise "/assessments/1/quotes" is too
// long for "/assessments/:id" and too short for the quotes route.
TEST(RouteTreeTest, ALocationThatNoRouteCoversWholeMatchesNothing) {
  for (const std::string location : {"/nowhere", "/assessments", "/assessments/1/quotes", "/contacts/c1",
                                     "/contacts/c1/rates/extra", "/settings/policies", "/voice-recording/x"}) {
    EXPECT_EQ(matchedPattern(location), "none") << location;
  }
}

// Parameters come out decoded, while a level's matched location keeps its escapes: "a%20b" gives
// the parameter "a b" but stays "a%20b" in the location. Level 0 ends where the parent's path
// ends, level 1 where the child's does.
TEST(RouteTreeTest, PathParametersAreDecodedAndCollectedAcrossLevels) {
  const RouteTree tree(table());
  const auto match = tree.match(Location::parse("/contacts/a%20b/rates"));
  ASSERT_TRUE(match);
  EXPECT_EQ(match->pathParameters.at("contactId"), "a b");
  ASSERT_EQ(match->levels.size(), 2u);
  EXPECT_EQ(match->levels[0].matchedLocation, "/contacts");
  EXPECT_EQ(match->levels[1].matchedLocation, "/contacts/a%20b/rates");
}

// Pairs are split before they are decoded, so "%26" becomes an "&" inside the value of q and does
// not start a new pair. Of two values for "view" the later one wins, while query keeps the raw
// text with both.
TEST(LocationTest, TheQueryIsDecodedAsAFormAndTheFragmentDropped) {
  const Location location = Location::parse("/reports?view=templates&q=a+b%26c&view=list#top");
  EXPECT_EQ(location.path, "/reports");
  EXPECT_EQ(location.queryParameters.at("view"), "list");
  EXPECT_EQ(location.queryParameters.at("q"), "a b&c");
  EXPECT_EQ(location.query, "view=templates&q=a+b%26c&view=list");
}

TEST(LocationTest, TheLaunchLocationIsTheEnvironmentsPathOrTheRoot) {
  g_unsetenv("TESSAREL_START_LOCATION");
  EXPECT_EQ(launchLocation(), "/");
  g_setenv("TESSAREL_START_LOCATION", "/s/report_abc?x=1", TRUE);
  EXPECT_EQ(launchLocation(), "/s/report_abc?x=1");
  // A full URL is not a path within the application, so it counts as no value and the root is
  // used.
  g_setenv("TESSAREL_START_LOCATION", "https://elsewhere/x", TRUE);
  EXPECT_EQ(launchLocation(), "/");
  // The environment belongs to the whole process; a value left set would reach the tests that run
  // after this one.
  g_unsetenv("TESSAREL_START_LOCATION");
}

// An argument counts as a path when it starts with exactly one slash. Options and bare words are
// passed over, and so is "//elsewhere/x", whose double slash would introduce a host in a URL. The
// search stops at the first hit, so "/schedule" after "/analytics" is ignored.
TEST(LocationTest, TheStartLocationIsTheFirstArgumentThatIsAPathAndComesBeforeTheEnvironments) {
  using Arguments = std::vector<std::string>;
  const std::vector<std::pair<Arguments, std::optional<std::string>>> cases = {
      {{}, std::nullopt},
      {{"--verbose", "/analytics", "/schedule"}, "/analytics"},
      {{"//elsewhere/x", "https://elsewhere/x", "/s/report_abc?x=1"}, "/s/report_abc?x=1"},
      {{"analytics", "-"}, std::nullopt},
  };
  for (const auto& [arguments, expected] : cases) EXPECT_EQ(startLocationArgument(arguments), expected);

  g_setenv("TESSAREL_START_LOCATION", "/s/report_abc", TRUE);
  setLaunchLocation("/schedule");
  EXPECT_EQ(launchLocation(), "/schedule");
  // A location that is not a path does not fall straight back to the root: the environment's value
  // is next in line and is used here.
  setLaunchLocation("//elsewhere");
  EXPECT_EQ(launchLocation(), "/s/report_abc");
  setLaunchLocation("");
  g_unsetenv("TESSAREL_START_LOCATION");
}

// The top-level redirect sees three locations. It turns "/voice-recording" into "/", lets "/" pass
// so that the route's own redirect leads to "/dashboard", and is asked once more about that. A
// redirect target therefore never skips the top-level check.
TEST(RouterTest, TheTopLevelRedirectRunsBeforeTheRoutesOwnAndEachRedirectIsMatchedAgain) {
  RouterConfig config = table();
  std::vector<std::string> seen;
  config.redirect = [&seen](const RouteState& state) -> std::optional<std::string> {
    seen.push_back(state.matchedLocation);
    if (state.path == "/voice-recording") return "/";
    return std::nullopt;
  };
  auto router = Router::create(std::move(config));
  router->start("/voice-recording");
  EXPECT_EQ(router->location(), "/dashboard");
  EXPECT_EQ(seen, (std::vector<std::string>{"/voice-recording", "/", "/dashboard"}));
}

TEST(RouterTest, AParentRoutesRedirectAppliesToItsChildren) {
  RouterConfig config = table();
  // The table is changed before the router takes it over. std::get throws if index 5 no longer
  // holds the shell, so a reordered table fails here at once.
  auto& shell = std::get<ShellRoute>(config.routes[5]);
  // The redirect sits on "/settings" but is run for the policy page below it. It has to return
  // nothing for the new path, since the result is matched and checked again.
  shell.branches[2].routes[1].redirect = [](const RouteState& state) -> std::optional<std::string> {
    if (state.path == "/settings/policies/old") return "/settings/policies/new";
    return std::nullopt;
  };
  auto router = Router::create(std::move(config));
  router->start("/settings/policies/old");
  EXPECT_EQ(router->location(), "/settings/policies/new");
  EXPECT_EQ(router->currentPage()->state.pathParameters.at("policyId"), "new");
}

// Builds a chain of the given number of redirects that ends on a real page: loopOf(2) sends
// "/hop0" to "/hop1" and that to "/hop2", which is shown.
RouterConfig loopOf(std::size_t hops) {
  RouterConfig config;
  for (std::size_t i = 0; i < hops; ++i) {
    config.routes.push_back(redirectTo("/hop" + std::to_string(i), "/hop" + std::to_string(i + 1)));
  }
  config.routes.push_back(page("/hop" + std::to_string(hops)));
  return config;
}

// The limit is tested from both sides: a chain of exactly five redirects still reaches its page,
// while two routes that point at each other go past five and must end instead of running forever.
TEST(RouterTest, FiveRedirectsAreFollowedAndASixthEndsOnTheErrorPageWithOneLogLine) {
  auto five = Router::create(loopOf(5));
  five->start("/hop0");
  EXPECT_EQ(five->location(), "/hop5");
  EXPECT_EQ(five->currentPage()->kind, RouterPage::Kind::route);

  test::LogCapture::install();
  // The capture may already hold lines from earlier work, so only those added from this index on
  // are counted.
  const std::size_t before = test::LogCapture::lines().size();
  RouterConfig loop;
  loop.routes.push_back(redirectTo("/a", "/b"));
  loop.routes.push_back(redirectTo("/b", "/a"));
  auto looping = Router::create(std::move(loop));
  looping->start("/a");
  ASSERT_NE(looping->currentPage(), nullptr);
  EXPECT_EQ(looping->currentPage()->kind, RouterPage::Kind::error);
  EXPECT_NE(looping->currentPage()->error.find("Too many redirects"), std::string::npos);
  // The location after the failure is the one that was asked for.
  EXPECT_EQ(looping->location(), "/a");
  std::size_t logged = 0;
  for (std::size_t i = before; i < test::LogCapture::lines().size(); ++i) {
    if (test::LogCapture::lines()[i].find("Too many redirects") != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 1u);
}

// The not-found page takes the place of the shell and is not laid over it: the root stack holds
// one page and no branch is current.
TEST(RouterTest, ALocationNoRouteMatchesShowsTheNotFoundPageOnTheRoot) {
  auto router = Router::create(table());
  router->start("/dashboard");
  router->go("/nowhere?x=1");
  ASSERT_NE(router->currentPage(), nullptr);
  EXPECT_EQ(router->currentPage()->kind, RouterPage::Kind::notFound);
  EXPECT_EQ(router->currentPage()->state.path, "/nowhere");
  EXPECT_EQ(router->rootPages().size(), 1u);
  EXPECT_FALSE(router->currentBranch());
}

// The payload travels next to the location, inside the route state, so the location read back
// holds just the path and query.
TEST(RouterTest, ThePayloadReachesRedirectsAndPagesButNeverTheLocation) {
  RouterConfig config = table();
  std::vector<int> redirectSaw;
  config.redirect = [&redirectSaw](const RouteState& state) -> std::optional<std::string> {
    // The pointer form of any_cast gives null for another type or an empty payload, where the
    // value form would throw. The start without a payload therefore adds nothing, and 42 is seen
    // once.
    if (const auto* value = std::any_cast<int>(&state.payload)) redirectSaw.push_back(*value);
    return std::nullopt;
  };
  auto router = Router::create(std::move(config));
  router->start("/dashboard");
  router->go("/assessments/7?chat=1", 42);
  EXPECT_EQ(router->location(), "/assessments/7?chat=1");
  const RouterPage* top = router->currentPage();
  EXPECT_EQ(std::any_cast<int>(top->state.payload), 42);
  EXPECT_EQ(top->state.pathParameters.at("id"), "7");
  EXPECT_EQ(top->state.queryParameters.at("chat"), "1");
  EXPECT_EQ(top->state.matchedLocation, "/assessments/7");
  EXPECT_EQ(redirectSaw, std::vector<int>{42});
}

// Leaving a branch with go keeps its stack. Coming back with goBranch shows the same rates page,
// recognised by its id, with "/contacts" still beneath it to pop to.
TEST(RouterTest, EachBranchKeepsItsStackWhileAnotherIsShown) {
  auto router = Router::create(table());
  router->start("/contacts");
  router->push("/contacts/c1/rates");
  const std::uint64_t rates = router->currentPage()->id;
  EXPECT_TRUE(router->canPop());
  router->go("/dashboard");
  EXPECT_EQ(router->currentBranch(), 0u);
  // Whether a pop is possible depends on the branch shown now; the two pages waiting in contacts
  // do not count.
  EXPECT_FALSE(router->canPop());
  router->goBranch(1);
  EXPECT_EQ(router->location(), "/contacts/c1/rates");
  EXPECT_EQ(router->currentPage()->id, rates);
  router->pop();
  EXPECT_EQ(router->location(), "/contacts");
  EXPECT_FALSE(router->canPop());
  router->goBranch(2);
  EXPECT_EQ(router->location(), "/settings/profile");
}

// A page for the parent is put beneath the child, so going back works as if the user had passed
// through it. It gets its own part of the path, without the child's query, which was meant for
// "?tab=2" on the rates page only.
TEST(RouterTest, GoingStraightToAChildLeavesItsParentBeneathAtTheParentsOwnLocation) {
  auto router = Router::create(table());
  router->start("/dashboard");
  router->go("/contacts/c1/rates?tab=2", std::make_shared<int>(3));
  ASSERT_EQ(router->branchPages(1).size(), 2u);
  EXPECT_EQ(router->branchPages(1).front().state.location, "/contacts");
  EXPECT_TRUE(router->branchPages(1).front().state.queryParameters.empty());
  router->pop();
  EXPECT_EQ(router->location(), "/contacts");
  EXPECT_FALSE(router->canPop());
}

// The shell is itself one page of the root stack, so a root route pushed over it makes two, and
// popping that route uncovers the branch as it was.
TEST(RouterTest, ARootRouteGoesAboveTheShellAndPoppingItShowsTheBranchAgain) {
  auto router = Router::create(table());
  router->start("/dashboard");
  router->push("/tickets/t1");
  EXPECT_EQ(router->rootPages().size(), 2u);
  EXPECT_EQ(router->rootPages().front().kind, RouterPage::Kind::shell);
  router->pop();
  EXPECT_EQ(router->location(), "/dashboard");
  router->go("/settings/triggers?tab=x");
  EXPECT_EQ(router->rootPages().size(), 2u);
  EXPECT_EQ(router->branchPages(2).back().state.location, "/settings");
  EXPECT_EQ(router->location(), "/settings/triggers?tab=x");
  // Only the top page is exchanged. The shell remains below, so the root stack still has two
  // pages.
  router->replace("/assessments/9");
  EXPECT_EQ(router->location(), "/assessments/9");
  EXPECT_EQ(router->rootPages().size(), 2u);
}

// The guard is tied to a page id and not to a router, which lets it move along when another router
// takes over the pages. It is asked three times: it refuses twice, once through each router made
// so far, and then allows the last pop of its page.
TEST(RouterTest, APagesPopGuardKeepsItUntilItSaysYesAndGoesWithThePageToARebuiltRouter) {
  auto router = Router::create(table());
  router->start("/dashboard");
  router->push("/tickets/t1");
  const std::uint64_t ticket = router->currentPage()->id;
  bool mayGo = false;
  int asked = 0;
  router->setPopGuard(ticket, [&] {
    ++asked;
    return mayGo;
  });
  router->pop();
  EXPECT_EQ(router->location(), "/tickets/t1");
  auto rebuilt = Router::create(table());
  rebuilt->takeOver(*router);
  router->pop();  // an old handle reaches the rebuilt router and its guard
  EXPECT_EQ(rebuilt->location(), "/tickets/t1");
  EXPECT_EQ(asked, 2);
  mayGo = true;
  rebuilt->pop();
  EXPECT_EQ(rebuilt->location(), "/dashboard");
  rebuilt->push("/tickets/t2");
  // Clearing a guard on a page that has none is allowed and changes nothing.
  rebuilt->clearPopGuard(rebuilt->currentPage()->id);
  rebuilt->pop();
  EXPECT_EQ(rebuilt->location(), "/dashboard");
  EXPECT_EQ(asked, 3) << "only the guarded page's pop asks";
}

TEST(RouterTest, ListenersAreToldOfEveryChange) {
  auto router = Router::create(table());
  // Declared before the subscription, so that the list is still there for as long as the listener
  // can write to it.
  std::vector<std::string> told;
  Subscription listening = router->changes().listen(
      [&told](const RouterChange& change) { told.push_back(change.location); }, nullptr, nullptr);
  router->start("/dashboard");
  router->push("/tickets/t1");
  router->pop();
  router->goBranch(1);
  // Changes arrive through the run loop, so the four are awaited before their order is compared.
  // The listener was added before start, which is why the first location is among them.
  ASSERT_TRUE(test::runLoopUntil([&told] { return told.size() == 4; }));
  EXPECT_EQ(told, (std::vector<std::string>{"/dashboard", "/tickets/t1", "/dashboard", "/contacts"}));
}

TEST(RouterTest, ARebuiltRouterKeepsTheLocationAndStacksAndRedirectsThereAgain) {
  auto first = Router::create(table());
  first->start("/contacts");
  first->push("/contacts/c1/rates");
  first->go("/settings/profile");
  const std::uint64_t profile = first->currentPage()->id;

  auto second = Router::create(table());
  // The pages move with their ids, including the two in the contacts branch that is not shown. The
  // first router then still answers with the current location.
  second->takeOver(*first);
  EXPECT_EQ(second->location(), "/settings/profile");
  EXPECT_EQ(second->currentPage()->id, profile);
  EXPECT_EQ(second->branchPages(1).size(), 2u);
  EXPECT_EQ(first->location(), "/settings/profile");

  RouterConfig signedOut = table();
  signedOut.routes.push_back(page("/login"));
  signedOut.redirect = [](const RouteState& state) -> std::optional<std::string> {
    if (state.path != "/login") return "/login";
    return std::nullopt;
  };
  auto third = Router::create(std::move(signedOut));
  // Taking over runs the new table's redirects on the current location, so "/settings/profile"
  // becomes "/login" without a call to go.
  third->takeOver(*first);
  EXPECT_EQ(third->location(), "/login");
  // A navigation through the old handle cannot get past the new redirect either.
  first->go("/dashboard");
  EXPECT_EQ(third->location(), "/login");
}

// A branch whose "/hub" page holds its children inside it, keyed as the hub's routes are: the holder by a fixed key,
// "tab" by the view alone, "item" by its id; "/hub/item/:id/issue" lies outside the holder.
RouterConfig nestedTable() {
  RouterConfig config;
  ShellRoute shell;
  shell.page = [](BranchContainer&) -> Gtk::Widget* { return nullptr; };
  Route holder;
  holder.path = "/hub";
  holder.pageKey = [](const RouteState&) { return std::string("hub_shell"); };
  holder.nestedShell = [](const RouteState&, NestedContainer&) -> Gtk::Widget* { return nullptr; };
  Route tab = page("tab/:section");
  tab.pageKey = [](const RouteState&) { return std::string("tab"); };
  Route item = page("item/:id");
  item.pageKey = [](const RouteState& state) { return "item_" + state.pathParameter("id").value_or(""); };
  holder.children = {tab, item};
  ShellBranch hub;
  hub.routes = {page("/hub/item/:id/issue"), holder};
  ShellBranch other;
  other.routes.push_back(page("/other"));
  shell.branches = {hub, other};
  config.routes.push_back(shell);
  return config;
}

// The key decides whether a page is kept, not the path. "tab/a" and "tab/b?pane=x" share the key
// "tab", so the id stays and only the location changes; items 1 and 2 give "item_1" and "item_2"
// and so get different pages.
TEST(RouterTest, APageKeyKeepsThePageAcrossQueriesAndPathsThatGiveTheSameKey) {
  auto router = Router::create(nestedTable());
  router->start("/hub/tab/a");
  ASSERT_EQ(router->branchPages(0).size(), 2u);
  const std::uint64_t holder = router->branchPages(0).front().id;
  const std::uint64_t tab = router->currentPage()->id;
  router->go("/hub/tab/b?pane=x");
  EXPECT_EQ(router->currentPage()->id, tab);
  EXPECT_EQ(router->currentPage()->state.location, "/hub/tab/b?pane=x");
  // A holder of nested pages takes on its child's full location, unlike an ordinary parent, which
  // keeps its own.
  EXPECT_EQ(router->branchPages(0).front().state.location, "/hub/tab/b?pane=x");
  router->go("/hub/item/1?pane=x");
  const std::uint64_t one = router->currentPage()->id;
  EXPECT_NE(one, tab);
  router->replace("/hub/item/1");
  EXPECT_EQ(router->currentPage()->id, one);
  router->go("/hub/item/2");
  EXPECT_NE(router->currentPage()->id, one);
  EXPECT_EQ(router->branchPages(0).front().id, holder);
}

// The branch has two pages, yet there is nothing to pop to: the holder would be left empty without
// its last child. The pop still asks the child's guard, so a page can react to the back request
// itself.
TEST(RouterTest, ANestedShellsLastChildCannotBePoppedButItsGuardHearsTheBack) {
  auto router = Router::create(nestedTable());
  router->start("/hub/item/1");
  EXPECT_FALSE(router->canPop());
  const std::uint64_t item = router->currentPage()->id;
  int asked = 0;
  router->setPopGuard(item, [&asked] {
    ++asked;
    return false;
  });
  router->pop();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(router->currentPage()->id, item);
  const std::uint64_t holder = router->branchPages(0).front().id;
  // Holder and child are visible together, so both count as current. The pushed page below covers
  // the two of them, and neither is current until it is popped.
  EXPECT_TRUE(router->isCurrent(item));
  EXPECT_TRUE(router->isCurrent(holder));

  router->push("/hub/item/1/issue");
  EXPECT_FALSE(router->currentPage()->nested);
  EXPECT_FALSE(router->isCurrent(holder));
  EXPECT_FALSE(router->isCurrent(item));
  router->pop();
  EXPECT_EQ(router->currentPage()->id, item);
}

// One push adds two pages, the holder and the tab within it, on top of the one already there.
TEST(RouterTest, ANestedPagePushedWithoutItsHolderBringsTheHolder) {
  auto router = Router::create(nestedTable());
  router->start("/hub/item/1/issue");
  ASSERT_EQ(router->branchPages(0).size(), 1u);
  router->push("/hub/tab/a");
  ASSERT_EQ(router->branchPages(0).size(), 3u);
  EXPECT_TRUE(router->branchPages(0)[1].holdsNested());
  EXPECT_TRUE(router->currentPage()->nested);
  // One pop takes both away again, because the holder came for this child and has no other. Here a
  // page lies beneath them, so the last child may go.
  router->pop();
  EXPECT_EQ(router->location(), "/hub/item/1/issue");
}

}  // namespace
}  // namespace tessarel::platform
