// The dashboard screen's state against the fake backend on loopback in virtual time: the page clamp after the frame,
// refresh-all, delete and the creation error handler.

#include "app/screens/dashboard/dashboard_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_controller.h"
#include "app/services/providers/assessment_page_providers.h"
#include "app/services/providers/assessment_pagination.h"
#include "app/services/providers/dashboard_providers.h"
#include "app/services/providers/team_assessments_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// The reply is the same whatever page is asked for, so tests on paging look at the request body
// and not at the ids.
std::string assessmentsReply(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back({{"id", "asm-" + std::to_string(i)}});
  return list.dump();
}

// Gives the tests a container over the fake backend and a hand-driven frame clock. Steps that the
// controller defers wait in frameSteps_ until endFrame() runs them, which makes the state before
// and after a frame separately visible.
class DashboardControllerTest : public test::ProvidersTest {
 protected:
  DashboardControllerTest() {
    backend_.respond("POST", "/go-api/assessments", 200, assessmentsReply(3));
    backend_.respond("POST", "/go-api/assessments/team", 200, assessmentsReply(2));
    backend_.respond("GET", "/go-api/dashboard/stats", 200, R"({"assessmentsThisMonth":1})");
    backend_.respond("GET", "/go-api/dashboard/working-hours", 200, R"({"workingHoursThisMonth":1.5})");
    // Kept for the whole test, so the page number still has a listener when a test destroys its
    // controller.
    page_ = watch(assessmentPaginationProvider);
  }

  // A frame's end, as the view's frame clock would give it: the deferred steps run when the test says.
  DashboardController::AfterFrame deferred() {
    return [this](std::function<void()> step) { frameSteps_.push_back(std::move(step)); };
  }
  void endFrame() {
    // The list is moved out before it is run, so a step that defers another one adds it to the
    // next frame and does not change the vector being walked. The clear() gives the moved-from
    // vector a known, empty state.
    auto steps = std::move(frameSteps_);
    frameSteps_.clear();
    for (auto& step : steps) step();
  }
  // Compares the whole path, so requests to /go-api/assessments/team are not counted as requests
  // to /go-api/assessments.
  [[nodiscard]] std::size_t requestsTo(const std::string& method, const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.method == method && request.path == path ? 1 : 0;
    return count;
  }
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  platform::ProviderSubscription page_;
  std::vector<std::function<void()>> frameSteps_;
};

TEST_F(DashboardControllerTest, NarrowingOnPage3To60ResultsShowsPage2AndSetsTheProviderAfterTheFrame) {
  DashboardController controller(container_, deferred());
  controller.setMyAssessmentsPage(3);
  // At 50 a page, 60 results make 2 pages, so page 3 is clamped to 2. The caller gets 2 at once
  // for drawing, while the provider keeps 3 until the frame has ended, because a write during the
  // build would disturb the view that is being built.
  const DashboardPage shown = controller.myAssessmentsPage(60);
  EXPECT_EQ(shown.page, 2);
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 3) << "no provider write while the view builds";
  endFrame();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 2);

  controller.setMyAssessmentsPage(0);
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 2) << "pages below 1 are ignored";
}

// Ten results clamp page 5 to 1 and queue the write, then the controller is destroyed. The queued
// step outlives it and has to notice that, leaving the provider at 5.
TEST_F(DashboardControllerTest, AClampDeferredPastTheScreensEndWritesNothing) {
  auto controller = std::make_unique<DashboardController>(container_, deferred());
  controller->setMyAssessmentsPage(5);
  (void)controller->myAssessmentsPage(10);
  controller.reset();
  endFrame();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 5);
}

TEST_F(DashboardControllerTest, TheTeamPageIsClampedAtOnce) {
  DashboardController controller(container_, deferred());
  controller.setTeamPage(4);
  // 120 results fill three pages, so page 4 becomes 3. With 500 results page 4 would exist again,
  // yet the answer stays 3, as the clamp changed the controller's own value. No provider is
  // written, hence no step waits for a frame.
  EXPECT_EQ(controller.teamPage(120).page, 3);
  EXPECT_EQ(controller.teamPage(500).page, 3) << "the clamp is kept";
  EXPECT_TRUE(frameSteps_.empty());
}

TEST_F(DashboardControllerTest, LosingTheTeamTabFallsBackToMyAssessments) {
  DashboardController controller(container_, deferred());
  controller.updateTabCount(2);
  controller.selectTab(1);
  EXPECT_EQ(controller.selectedTab(), 1);
  // The selected tab must stay below the tab count: with one tab left, index 1 no longer exists
  // and the selection returns to 0.
  controller.updateTabCount(1);
  EXPECT_EQ(controller.tabCount(), 1);
  EXPECT_EQ(controller.selectedTab(), 0);
}

TEST_F(DashboardControllerTest, RefreshAllReloadsTheListsAndFiguresButNotTheTeam) {
  // The subscriptions last to the end of the test, so that the refresh meets lists and figures
  // that are in use, as on an open dashboard.
  auto all = watch(allAssessmentsProvider);
  auto total = watch(assessmentTotalCountProvider);
  auto firstPage = watch(paginatedAssessmentsProvider(1));
  auto team = watch(teamAssessmentsProvider);
  auto stats = watch(dashboardStatsProvider);
  auto hours = watch(dashboardWorkingHoursProvider);
  (void)test::runUntilComplete(container_.future(allAssessmentsProvider));
  EXPECT_EQ(test::runUntilComplete(container_.future(assessmentTotalCountProvider)), 3);
  (void)test::runUntilComplete(container_.future(paginatedAssessmentsProvider(1)));
  (void)test::runUntilComplete(container_.future(teamAssessmentsProvider));
  (void)test::runUntilComplete(container_.future(dashboardStatsProvider));
  (void)test::runUntilComplete(container_.future(dashboardWorkingHoursProvider));
  settle();
  // All three loads post to the same path, so the count tells how many ran but not which.
  const std::size_t listed = requestsTo("POST", "/go-api/assessments");
  EXPECT_EQ(listed, 3U) << "the full list, the count and page 1";

  DashboardController controller(container_, deferred());
  // Four pieces of state are set away from their defaults to see which survive: the own page goes
  // back to 1, while the search text and the team page stay.
  controller.setMyAssessmentsPage(2);
  controller.filter().search = "roof";
  controller.setTeamPage(2);
  // Forgets the first loads, so the counts below belong to the refresh alone.
  backend_.clearRequests();
  controller.refreshAll();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 1);
  // The refresh providers are counters that go up by one per refresh. The figures are then asked
  // for again with refresh=true, as the loop below checks.
  EXPECT_EQ(container_.read(dashboardStatsRefreshProvider), 1);
  EXPECT_EQ(container_.read(dashboardWorkingHoursRefreshProvider), 1);
  (void)test::runUntilComplete(container_.future(allAssessmentsProvider));
  (void)test::runUntilComplete(container_.future(assessmentTotalCountProvider));
  (void)test::runUntilComplete(container_.future(paginatedAssessmentsProvider(1)));
  (void)test::runUntilComplete(container_.future(dashboardStatsProvider));
  (void)test::runUntilComplete(container_.future(dashboardWorkingHoursProvider));
  settle();
  EXPECT_EQ(requestsTo("POST", "/go-api/assessments"), 3U);
  EXPECT_EQ(requestsTo("POST", "/go-api/assessments/team"), 0U);
  ASSERT_EQ(requestsTo("GET", "/go-api/dashboard/stats"), 1U);
  EXPECT_EQ(requestsTo("GET", "/go-api/dashboard/working-hours"), 1U);
  for (const auto& request : backend_.requests()) {
    if (request.path.starts_with("/go-api/dashboard/")) {
      EXPECT_EQ(request.queryParams.at("refresh"), "true");
    }
  }
  EXPECT_EQ(controller.filter().search, "roof");
  // Asked with 500 results so that no clamp can hide a changed page.
  EXPECT_EQ(controller.teamPage(500).page, 2);
}

TEST_F(DashboardControllerTest, AnAssessmentPageAsksForFiftyFromItsOffset) {
  auto third = watch(paginatedAssessmentsProvider(3));
  EXPECT_EQ(test::runUntilComplete(container_.future(paginatedAssessmentsProvider(3))).size(), 3U);
  // The offset is the number of entries before the page: (3 - 1) * 50 = 100.
  EXPECT_EQ(onlyRequest().body, R"({"first":50,"offset":100,"userEmail":"a@b.nz","excludeProjectManagement":true})");

  // The backend would still answer with three entries, so a total of 0 shows that it depends on
  // the signed-in user.
  signOutUser();
  EXPECT_EQ(test::runUntilComplete(container_.future(assessmentTotalCountProvider)), 0);
}

TEST_F(DashboardControllerTest, ADeleteReportsItsOutcomeAndOnlyASuccessRefreshes) {
  // The provider's first load is finished before the deletes start, so it cannot mix with their
  // outcome.
  auto controllerState = watch(assessmentControllerProvider);
  (void)test::runUntilComplete(container_.future(assessmentControllerProvider));
  auto target = std::make_shared<Assessment>("asm-1");
  // The refused reply carries just a message; the error name and the FORBIDDEN code in the toast
  // are added on the client side from the 403.
  const struct {
    const char* what;
    unsigned status;
    bool deleted;
    const char* toast;
    int refreshes;
  } cases[] = {
      {"deleted", 204, true, "Assessment deleted successfully", 1},
      {"refused", 403, false, "Failed to delete assessment: AuthorizationError: Not yours (code: FORBIDDEN)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The container is shared by both rounds, so the counter left at 1 by the successful delete
    // has to go back to 0 before the next one.
    container_.notifier(dashboardStatsRefreshProvider).set(0);
    backend_.respond("DELETE", "/go-api/assessments/asm-1", c.status,
                     c.status == 204 ? "" : R"({"message":"Not yours"})");
    DashboardController controller(container_, deferred());
    controller.setMyAssessmentsPage(2);
    const DashboardDeleteOutcome outcome = test::runUntilComplete(controller.deleteAssessment(target));
    EXPECT_EQ(outcome.deleted, c.deleted);
    EXPECT_EQ(outcome.toast, c.toast);
    EXPECT_EQ(container_.read(dashboardStatsRefreshProvider), c.refreshes);
    // A refresh also returns to page 1, while a refused delete leaves the user on page 2.
    EXPECT_EQ(container_.read(assessmentPaginationProvider), c.refreshes == 1 ? 1 : 2);
  }
}

TEST_F(DashboardControllerTest, ADeleteThatEndsAfterTheScreenRefreshesNothing) {
  auto controllerState = watch(assessmentControllerProvider);
  (void)test::runUntilComplete(container_.future(assessmentControllerProvider));
  backend_.respond("DELETE", "/go-api/assessments/asm-1", 204, "");
  auto controller = std::make_unique<DashboardController>(container_, deferred());
  platform::Future<DashboardDeleteOutcome> deleting =
      controller->deleteAssessment(std::make_shared<Assessment>("asm-1"));
  // The screen goes away while the request is under way. The delete still completes and reports
  // success, but its follow-up must not touch the destroyed controller, so the counter stays at 0.
  controller.reset();
  EXPECT_TRUE(test::runUntilComplete(deleting).deleted);
  EXPECT_EQ(container_.read(dashboardStatsRefreshProvider), 0);
}

TEST_F(DashboardControllerTest, ACreationErrorIsOnlyRecordedUnderItsContext) {
  // Called on the class, with no controller in existence. Both texts must be in the same record,
  // the context as well as the error.
  DashboardController::reportCreationError("Assessment creation cancelled");
  const auto& records = AppLoggingService::instance().bufferedRecords();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Json& record) {
    const std::string text = record.dump();
    return text.find("Failed to create assessment") != std::string::npos &&
           text.find("Assessment creation cancelled") != std::string::npos;
  }));
}

}  // namespace
}  // namespace tessarel
