/*
 * Drives the router through a provider container and compares the location it ends on with the one
 * asked for, both signed out and signed in. The fixture writes the auth state straight into the
 * auth controller's notifier, then reads the router and the remembered deep link from the same
 * container, so a redirect and the link it leaves behind can be checked together. A start location
 * comes from an environment variable, which has to be set before the router is first read. The
 * later tests call the redirect helpers and the deep link notifier without a router.
 */
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/router/pending_deep_link_notifier.h"
#include "platform/router/location.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "tests/support/run_loop.h"

namespace tessarel::auth_router_test {
namespace {

using platform::RouterPage;

class AuthRouterTest : public testing::Test {
 protected:
  // The variable belongs to the whole process, so a value from the surrounding shell would change
  // where the router starts. Null user data is a settled signed-out state, not a loading one.
  AuthRouterTest() {
    g_unsetenv("TESSAREL_START_LOCATION");
    setUser(nullptr);
  }

  void setUser(std::shared_ptr<User> user) {
    container_.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(user));
  }
  void signIn() { setUser(std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")); }

  // The first read is the one that takes up a start location, so a test that sets the variable
  // must do it before calling this.
  std::shared_ptr<platform::Router> router() { return container_.read(authRouterProvider); }
  // Looks at the remembered link without taking it; consume() hands it out and empties it.
  std::optional<std::string> pending() { return container_.read(pendingDeepLinkProvider); }

  platform::ProviderContainer container_;
};

// One row of a table: the location asked for, the one expected, and the link that should be
// remembered. A row without the third value expects that nothing is remembered.
struct Navigation {
  std::string location;
  std::string shown;
  std::optional<std::string> remembered = std::nullopt;
};

TEST_F(AuthRouterTest, ASignedOutUserReachesOnlyTheSignInPagesTheCallbackAndPublicShareLinks) {
  // The first row needs a sign-in, so its link is remembered with the query intact.
  // "/assessments/123" is sent to the sign-in page too, but is not remembered.
  const std::vector<Navigation> cases = {
      {"/s/report_abc?x=1", "/login", "/s/report_abc?x=1"},
      {"/s/reportpub_abc", "/s/reportpub_abc"},
      {"/s/recordpub_abc", "/s/recordpub_abc"},
      {"/assessments/123", "/login"},
      {"/cadix", "/login"},
      {"/auth/callback?code=1", "/auth/callback?code=1"},
      {"/", "/login"},
      {"/nowhere", "/login"},
      {"/signup", "/signup"},
      {"/login", "/login"},
      {"/sign-in-landing", "/login"},
  };
  // The rows share one container, so the link remembered by the first row is consumed before the
  // next row runs; otherwise it would fail the rows that expect none.
  for (const Navigation& c : cases) {
    (void)container_.notifier(pendingDeepLinkProvider).consume();
    router()->go(c.location);
    EXPECT_EQ(router()->location(), c.shown) << c.location;
    EXPECT_EQ(pending(), c.remembered) << c.location;
  }
}

TEST_F(AuthRouterTest, ASignedInUserIsSentOnlyFromTheSignInPagesAndTheLegacyPlaces) {
  signIn();
  // The tab value is case-sensitive: "Templates" is redirected to the reports, "templates" stays
  // where it is.
  const std::vector<Navigation> cases = {
      {"/login", kSignInLandingLocation},
      {"/signup", kSignInLandingLocation},
      {"/", "/dashboard"},
      {"/assessments", "/dashboard"},
      // The hub lands its bare path on "/cadix/today", which is its portfolio.
      {"/cadix", "/cadix/projects"},
      {"/settings?tab=Templates", "/reports?view=templates"},
      {"/settings/templates", "/reports?view=templates"},
      {"/settings?tab=templates", "/settings?tab=templates"},
      {"/settings/profile", "/settings/profile"},
      {"/assessments/123", "/assessments/123"},
      {"/s/report_abc", "/s/report_abc"},
  };
  for (const Navigation& c : cases) {
    router()->go(c.location);
    EXPECT_EQ(router()->location(), c.shown) << c.location;
  }
  router()->go("/settings/profile");
  EXPECT_EQ(router()->currentPage()->pattern(), "/settings/profile");
  // The table included "/s/report_abc", which opened directly because the user is signed in, so
  // nothing was remembered.
  EXPECT_FALSE(pending());
}

TEST_F(AuthRouterTest, SignUpGoesToTheSignInPageOnlyInTheTestEnvironment) {
  platform::RouteState signup;
  // The state is built by hand, so the three forms of the path are filled alike, as they are for a
  // location without query or parameters.
  signup.location = signup.path = signup.matchedLocation = "/signup";
  PendingDeepLinkNotifier& notifier = container_.notifier(pendingDeepLinkProvider);
  // The first flag is the signed-in state, the second the test environment. Signed out, the
  // environment decides between the sign-in page and staying; signed in, the landing wins even in
  // the test environment.
  EXPECT_EQ(authRedirect(signup, false, true, notifier), "/login");
  EXPECT_EQ(authRedirect(signup, false, false, notifier), std::nullopt);
  EXPECT_EQ(authRedirect(signup, true, true, notifier), kSignInLandingLocation);
}

TEST_F(AuthRouterTest, TheSignedInFlagIsFalseWhileTheAuthStateLoads) {
  auto user = std::make_shared<User>("user-1");
  const auto data = platform::AsyncValue<std::shared_ptr<User>>::data(user);
  EXPECT_TRUE(isSignedIn(data));
  // This loading state is derived from one that held a user, yet it must not count as signed in.
  EXPECT_FALSE(isSignedIn(data.asLoading()));
  EXPECT_FALSE(isSignedIn(platform::AsyncValue<std::shared_ptr<User>>::data(nullptr)));
}

TEST_F(AuthRouterTest, ATicketOpensAboveTheShellAndTheTicketListInsideIt) {
  signIn();
  router()->go("/dashboard");
  // A push adds the ticket over the shell, giving two root pages. The go() to "/tickets" below
  // replaces that stack, leaving the shell alone with the list in one of its branches.
  router()->push("/tickets/t1");
  ASSERT_EQ(router()->rootPages().size(), 2u);
  EXPECT_EQ(router()->rootPages().front().kind, RouterPage::Kind::shell);
  EXPECT_EQ(router()->location(), "/tickets/t1");
  router()->go("/tickets");
  EXPECT_EQ(router()->rootPages().size(), 1u);
  EXPECT_EQ(router()->currentBranch(), 10u);
  router()->go("/nowhere");
  EXPECT_EQ(router()->currentPage()->kind, RouterPage::Kind::notFound);
}

TEST_F(AuthRouterTest, AChangeOfTheAuthStateKeepsThePageAndEveryBranchStack) {
  signIn();
  router()->go("/contacts");
  router()->push("/contacts/c1/rates");
  router()->go("/settings/profile");
  // The id identifies this page instance, so finding it again after the user changes shows that
  // the page was kept, not rebuilt at the same location.
  const std::uint64_t profile = router()->currentPage()->id;

  setUser(std::make_shared<User>("user-1", "ann@example.com", "Ann", "Smith"));
  EXPECT_EQ(router()->location(), "/settings/profile");
  EXPECT_EQ(router()->currentPage()->id, profile);
  EXPECT_EQ(router()->branchPages(2).size(), 2u);

  // Branch 2 still holds the contacts page and the rates page pushed on it, so returning to it
  // shows the upper one.
  router()->goBranch(2);
  EXPECT_EQ(router()->location(), "/contacts/c1/rates");
}

TEST_F(AuthRouterTest, SigningInOnTheSignInPageGoesToTheLandingAndTheSignInPagesOwnMoveIsDropped) {
  g_setenv("TESSAREL_START_LOCATION", "/s/report_abc?x=1", TRUE);
  EXPECT_EQ(router()->location(), "/login");
  g_unsetenv("TESSAREL_START_LOCATION");
  EXPECT_EQ(pending(), "/s/report_abc?x=1");
  // Bound to the id of the sign-in page. Once signing in has replaced that page, a go() through
  // this navigator must have no effect, or it would override the landing.
  const platform::Navigator signInPage(router(), router()->currentPage()->id);

  signIn();
  EXPECT_EQ(router()->location(), kSignInLandingLocation);
  signInPage.go("/dashboard");
  EXPECT_EQ(router()->location(), kSignInLandingLocation);
  EXPECT_EQ(container_.notifier(pendingDeepLinkProvider).consume(), "/s/report_abc?x=1");
  EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(AuthRouterTest, AStartLocationThatNeedsSignInIsOpenedAfterSignInAndAPublicOneAtOnce) {
  const std::vector<Navigation> cases = {
      {"/analytics", "/login", "/analytics"},
      {"/schedule?view=week", "/login", "/schedule?view=week"},
      {"/s/reportpub_abc", "/s/reportpub_abc"},
      {"/login", "/login"},
      {"/", "/login"},
  };
  for (const Navigation& c : cases) {
    // A container of its own for each row gives a new router, which is needed because the start
    // location is taken up when the router is created.
    platform::ProviderContainer container;
    container.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(nullptr));
    g_setenv("TESSAREL_START_LOCATION", c.location.c_str(), TRUE);
    EXPECT_EQ(container.read(authRouterProvider)->location(), c.shown) << c.location;
    g_unsetenv("TESSAREL_START_LOCATION");
    EXPECT_EQ(container.read(pendingDeepLinkProvider), c.remembered) << c.location;
    if (c.remembered) {
      EXPECT_EQ(container.notifier(pendingDeepLinkProvider).consume(), c.remembered);
    }
  }

  // Signed in at start: the page opens at once and nothing waits for a later sign-in.
  signIn();
  // The loop used its own containers, so the fixture's router has not been read yet and still
  // picks this value up.
  g_setenv("TESSAREL_START_LOCATION", "/analytics", TRUE);
  EXPECT_EQ(router()->location(), "/analytics");
  g_unsetenv("TESSAREL_START_LOCATION");
  EXPECT_EQ(pending(), std::nullopt);
}

TEST(PendingDeepLinkNotifierTest, AStartLocationIsHandedToTheLandingWhenItIsAnInternalPath) {
  platform::ProviderContainer container;
  PendingDeepLinkNotifier& pending = container.notifier(pendingDeepLinkProvider);
  pending.storeStartLocation("/analytics");
  EXPECT_EQ(pending.consume(), "/analytics");
  for (const std::string location : {"//evil.example", "/a//b", "/\\evil.example"}) {
    pending.storeStartLocation(location);
    EXPECT_EQ(pending.consume(), std::nullopt) << location;
  }
  pending.storeStartLocation("/analytics");
  // "/dashboard" is accepted as a start location but not as a stored share link; refusing it also
  // clears the "/analytics" held before.
  pending.store("/dashboard");
  EXPECT_EQ(pending.consume(), std::nullopt);
}

TEST(PendingDeepLinkNotifierTest, OnlyAnInternalSharePathIsHandedToTheLanding) {
  for (const std::string location : {"/s/report_abc", "/s/report_abc?x=1&y=2"}) {
    EXPECT_TRUE(PendingDeepLinkNotifier::isInternalShareLocation(location)) << location;
  }
  // The refused forms include a scheme or double slash anywhere, even inside the query, and a path
  // without its leading slash.
  for (const std::string location : {"https://evil.example/s/x", "//evil.example/s/x", "/s//evil.example", "/dashboard",
                                     "/s/x?next=https://evil.example", "s/report_abc"}) {
    EXPECT_FALSE(PendingDeepLinkNotifier::isInternalShareLocation(location)) << location;
  }
  platform::ProviderContainer container;
  PendingDeepLinkNotifier& pending = container.notifier(pendingDeepLinkProvider);
  pending.store("/s/first");
  pending.store("//evil.example");
  EXPECT_EQ(pending.consume(), std::nullopt);
  EXPECT_EQ(container.read(pendingDeepLinkProvider), std::nullopt);
  // With two acceptable links in a row, the later one replaces the earlier.
  pending.store("/s/first");
  pending.store("/s/second");
  EXPECT_EQ(pending.consume(), "/s/second");
}

TEST(ReportTemplatesLegacyRedirectTest, OnlyTheOldPlacesOfTheTemplateLibraryAreRedirected) {
  // Splits the location into path and query parameters first, because the redirect depends on the
  // tab parameter as well as on the path.
  const auto redirectOf = [](const std::string& location) {
    const platform::Location parsed = platform::Location::parse(location);
    platform::RouteState state;
    state.location = location;
    state.path = parsed.path;
    state.queryParameters = parsed.queryParameters;
    return reportTemplatesLegacyRedirect(state);
  };
  EXPECT_EQ(redirectOf("/settings?tab=Templates"), "/reports?view=templates");
  EXPECT_EQ(redirectOf("/settings/templates"), "/reports?view=templates");
  EXPECT_EQ(redirectOf("/settings?tab=templates"), std::nullopt);
  EXPECT_EQ(redirectOf("/settings"), std::nullopt);
  EXPECT_EQ(redirectOf("/settings/profile?tab=Templates"), std::nullopt);
}

TEST(PublicShareLocationTest, OnlyThePublicViewerPrefixesArePublic) {
  EXPECT_TRUE(isPublicShareLocation("/s/recordpub_1"));
  EXPECT_TRUE(isPublicShareLocation("/s/reportpub_1"));
  // A "report_" link is a share link that still needs a sign-in; "reportpub_" and "recordpub_" are
  // the public ones.
  EXPECT_FALSE(isPublicShareLocation("/s/report_1"));
  EXPECT_FALSE(isPublicShareLocation("/x/reportpub_1"));
  EXPECT_FALSE(isPublicShareLocation("/s/"));
}

}  // namespace
}  // namespace tessarel::auth_router_test
