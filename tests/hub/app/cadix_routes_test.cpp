/*
 * Checks which page each Cadix URL resolves to, using real routers built from buildCadixRoutes and
 * no window. A test starts a router at one location, moves it with go, push or pop, and reads back
 * the location or the current page's key, id, kind and path parameters. An unchanged page id means
 * that a navigation kept the page instead of making another.
 */
#include "hub/app/cadix_routes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/file_preview_item.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

namespace cadix::cadix_routes_test {
namespace {

namespace platform = tessarel::platform;

std::shared_ptr<platform::Router> routerFor(bool embedded, platform::ProviderContainer& container) {
  platform::RouterConfig config;
  auto mount = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = embedded});
  for (platform::Route& route : buildCadixRoutes(mount, container)) config.routes.emplace_back(std::move(route));
  return platform::Router::create(std::move(config));
}

class CadixRoutesTest : public testing::Test {
 protected:
  platform::ProviderContainer container_;
  // Stays below container_, because its initializer passes the container by reference: members are
  // built in declaration order and destroyed in reverse.
  std::shared_ptr<platform::Router> router_ = routerFor(true, container_);

  [[nodiscard]] std::string topKey() const { return router_->currentPage()->key; }
};

// The location reads back as the target, not as the path that was asked for, so these paths
// redirect; my-tasks keeps its meaning as who=mine.
TEST_F(CadixRoutesTest, TheLandingPathsLandOnThePortfolio) {
  router_->start("/cadix/today");
  EXPECT_EQ(router_->location(), "/cadix/projects");
  router_->go("/cadix/my-tasks");
  EXPECT_EQ(router_->location(), "/cadix/projects?who=mine");
  router_->go("/cadix");
  EXPECT_EQ(router_->location(), "/cadix/projects");
}

// The project and section are part of a project page's key, so changing either gives another page.
// The finance key holds no section, so cash and pool share one page id. The shell's id outlasts
// all of these moves.
TEST_F(CadixRoutesTest, SectionPagesAreKeyedByProjectAndSectionAndAQueryKeepsThem) {
  router_->start("/cadix/projects/p1/flow");
  EXPECT_EQ(topKey(), "=project_tab_p1_flow");
  const std::uint64_t flow = router_->currentPage()->id;
  const std::uint64_t shell = router_->rootPages().front().id;
  EXPECT_EQ(router_->rootPages().front().key, "=cadix_shell");
  router_->go("/cadix/projects/p1/flow?inspect=task:p1:t9");
  EXPECT_EQ(router_->currentPage()->id, flow);
  router_->go("/cadix/projects/p1/schedule");
  EXPECT_EQ(topKey(), "=project_tab_p1_schedule");
  router_->go("/cadix/projects/p2");
  EXPECT_EQ(topKey(), "=project_tab_p2");
  router_->go("/cadix/finance/cash?pane=programme:p1");
  EXPECT_EQ(topKey(), "=FinanceTab");
  const std::uint64_t finance = router_->currentPage()->id;
  router_->go("/cadix/finance/pool");
  EXPECT_EQ(router_->currentPage()->id, finance);
  EXPECT_EQ(router_->rootPages().front().id, shell);
}

// The issue page is pushed at the root, hence not nested, and popping it uncovers the project
// page's location.
TEST_F(CadixRoutesTest, TheIssuePageLiesOutsideTheShellAndAPreviewWithoutAnItemIsThePortfolio) {
  router_->start("/cadix/projects/p1");
  router_->push("/cadix/projects/p1/issues/t9");
  EXPECT_EQ(topKey(), "=issue_t9");
  EXPECT_FALSE(router_->currentPage()->nested);
  EXPECT_EQ(router_->currentPage()->state.pathParameter("issueId"), "t9");
  router_->pop();
  EXPECT_EQ(router_->location(), "/cadix/projects/p1");
  router_->go("/cadix/file-preview");
  EXPECT_EQ(topKey(), "=ProjectTab");
  router_->go("/cadix/file-preview", std::make_shared<FilePreviewItem>(FilePreviewItem{.fileId = "f1"}));
  EXPECT_TRUE(topKey().starts_with("=FilePreviewScreen")) << topKey();
}

TEST_F(CadixRoutesTest, OnlyTheStandAloneModuleHasItsSettingsProfileAndLogin) {
  router_->start("/cadix/settings");
  EXPECT_EQ(router_->currentPage()->kind, platform::RouterPage::Kind::notFound);
  router_->go("/login");
  EXPECT_EQ(router_->currentPage()->kind, platform::RouterPage::Kind::notFound);

  // A second router over the same container, differing only in the embedded flag.
  auto standAlone = routerFor(false, container_);
  standAlone->start("/cadix/settings");
  EXPECT_EQ(standAlone->currentPage()->key, "=SettingsScreen");
  standAlone->go("/cadix/profile");
  EXPECT_EQ(standAlone->currentPage()->key, "=ProfileScreen");
  standAlone->go("/login");
  EXPECT_EQ(standAlone->currentPage()->kind, platform::RouterPage::Kind::route);
  standAlone->go("/cadix/login");
  EXPECT_EQ(standAlone->currentPage()->kind, platform::RouterPage::Kind::notFound);
}

TEST_F(CadixRoutesTest, AnEncodedProjectIdStaysOneSegment) {
  // The path has to be split before it is decoded: %2F then yields the single id a/b?c with flow
  // as its section. Decoded first, the slash would split the id and the question mark would begin
  // a query.
  router_->start("/cadix/projects/a%2Fb%3Fc/flow");
  EXPECT_EQ(router_->currentPage()->state.pathParameter("projectId"), "a/b?c");
  EXPECT_EQ(topKey(), "=project_tab_a/b?c_flow");
}

}  // namespace
}  // namespace cadix::cadix_routes_test
