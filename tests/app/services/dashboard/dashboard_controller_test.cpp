// The dashboard screen's state against the fake backend on loopback in virtual time: the page clamp after the frame,
// refresh-all, delete and the creation error handler.

#include "app/services/dashboard/dashboard_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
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
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/published_changes.h"

namespace tessarel {
namespace {

std::string assessmentsReply(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back({{"id", "asm-" + std::to_string(i)}});
  return list.dump();
}

class DashboardControllerTest : public test::ProvidersTest {
 protected:
  DashboardControllerTest() {
    backend_.respond("POST", "/go-api/assessments", 200, assessmentsReply(3));
    backend_.respond("POST", "/go-api/assessments/team", 200, assessmentsReply(2));
    backend_.respond("GET", "/go-api/dashboard/stats", 200, R"({"assessmentsThisMonth":1})");
    backend_.respond("GET", "/go-api/dashboard/working-hours", 200, R"({"workingHoursThisMonth":1.5})");
    page_ = watch(assessmentPaginationProvider);
  }

  // A frame's end, as the view's frame clock would give it: the deferred steps run when the test says.
  DashboardController::AfterFrame deferred() {
    return [this](std::function<void()> step) { frameSteps_.push_back(std::move(step)); };
  }
  void endFrame() {
    auto steps = std::move(frameSteps_);
    frameSteps_.clear();
    for (auto& step : steps) step();
  }
  [[nodiscard]] std::size_t requestsTo(const std::string& method, const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.method == method && request.path == path ? 1 : 0;
    return count;
  }
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The screen's controller, watched as the screen watches it, its frames ended by the test.
  DashboardController& shown() {
    if (!controllerWatch_.isActive()) {
      controllerWatch_ =
          container_.listen(dashboardControllerProvider, [](const std::uint64_t*, const std::uint64_t&) {});
    }
    DashboardController& controller = container_.notifier(dashboardControllerProvider);
    controller.setAfterFrame(deferred());
    return controller;
  }
  // The screen went: its controller goes once nothing of it runs.
  void leave() {
    controllerWatch_ = {};
    settle();
  }

  platform::ProviderSubscription page_;
  platform::ProviderSubscription controllerWatch_;
  std::vector<std::function<void()>> frameSteps_;
};

TEST_F(DashboardControllerTest, NarrowingOnPage3To60ResultsShowsPage2AndSetsTheProviderAfterTheFrame) {
  DashboardController& controller = shown();
  controller.setMyAssessmentsPage(3);
  const DashboardPage shown = controller.myAssessmentsPage(60);
  EXPECT_EQ(shown.page, 2);
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 3) << "no provider write while the view builds";
  endFrame();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 2);

  controller.setMyAssessmentsPage(0);
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 2) << "pages below 1 are ignored";
}

TEST_F(DashboardControllerTest, AClampDeferredPastTheScreensEndWritesNothing) {
  DashboardController& controller = shown();
  controller.setMyAssessmentsPage(5);
  (void)controller.myAssessmentsPage(10);
  leave();
  endFrame();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 5);
}

TEST_F(DashboardControllerTest, TheTeamPageIsClampedAtOnce) {
  DashboardController& controller = shown();
  controller.setTeamPage(4);
  EXPECT_EQ(controller.teamPage(120).page, 3);
  EXPECT_EQ(controller.teamPage(500).page, 3) << "the clamp is kept";
  EXPECT_TRUE(frameSteps_.empty());
}

TEST_F(DashboardControllerTest, LosingTheTeamTabFallsBackToMyAssessments) {
  DashboardController& controller = shown();
  controller.updateTabCount(2);
  controller.selectTab(1);
  EXPECT_EQ(controller.selectedTab(), 1);
  controller.updateTabCount(1);
  EXPECT_EQ(controller.tabCount(), 1);
  EXPECT_EQ(controller.selectedTab(), 0);
}

TEST_F(DashboardControllerTest, RefreshAllReloadsTheListsAndFiguresButNotTheTeam) {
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
  const std::size_t listed = requestsTo("POST", "/go-api/assessments");
  EXPECT_EQ(listed, 3U) << "the full list, the count and page 1";

  DashboardController& controller = shown();
  controller.setMyAssessmentsPage(2);
  controller.filter().search = "roof";
  controller.setTeamPage(2);
  backend_.clearRequests();
  controller.refreshAll();
  EXPECT_EQ(container_.read(assessmentPaginationProvider), 1);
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
  EXPECT_EQ(controller.teamPage(500).page, 2);
}

TEST_F(DashboardControllerTest, AnAssessmentPageAsksForFiftyFromItsOffset) {
  auto third = watch(paginatedAssessmentsProvider(3));
  EXPECT_EQ(test::runUntilComplete(container_.future(paginatedAssessmentsProvider(3))).size(), 3U);
  EXPECT_EQ(onlyRequest().body, R"({"first":50,"offset":100,"userEmail":"a@b.nz","excludeProjectManagement":true})");

  signOutUser();
  EXPECT_EQ(test::runUntilComplete(container_.future(assessmentTotalCountProvider)), 0);
}

TEST_F(DashboardControllerTest, ADeleteIsSentOnceAndToldAndOnlyASuccessIsPublishedForTheListsToFollow) {
  auto controllerState = watch(assessmentControllerProvider);
  (void)test::runUntilComplete(container_.future(assessmentControllerProvider));
  auto target = std::make_shared<Assessment>("asm-1");
  const struct {
    const char* what;
    unsigned status;
    ScreenNotice notice;
    int refreshes;
  } cases[] = {
      {"deleted", 204, {UserNotificationSeverity::success, "Assessment deleted successfully"}, 1},
      {"refused",
       403,
       {UserNotificationSeverity::error,
        "Failed to delete assessment: AuthorizationError: Not yours (code: FORBIDDEN)"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::PublishedChanges published(container_);
    backend_.respond("DELETE", "/go-api/assessments/asm-1", c.status,
                     c.status == 204 ? "" : R"({"message":"Not yours"})");
    backend_.clearRequests();
    DashboardController& controller = shown();
    controller.setMyAssessmentsPage(2);
    controller.deleteAssessment(target);
    controller.deleteAssessment(target);
    EXPECT_TRUE(controller.deleting("asm-1"));
    ASSERT_TRUE(test::runLoopUntil([&] { return !controller.deleting("asm-1"); }));
    EXPECT_EQ(requestsTo("DELETE", "/go-api/assessments/asm-1"), 1U) << "a second press while it runs sends nothing";
    EXPECT_EQ(controller.takeNotices(), std::vector<ScreenNotice>{c.notice});
    EXPECT_EQ(published.all().size(), static_cast<std::size_t>(c.refreshes));
    EXPECT_EQ(published.contains({record_kinds::assessment, "asm-1", true}), c.refreshes == 1);
    EXPECT_EQ(container_.read(assessmentPaginationProvider), 2) << "the page shown stays";
  }
}

TEST_F(DashboardControllerTest, ADeleteThatEndsAfterTheScreenWentIsStillPublishedForTheLists) {
  auto controllerState = watch(assessmentControllerProvider);
  (void)test::runUntilComplete(container_.future(assessmentControllerProvider));
  const test::PublishedChanges published(container_);
  test::FakeHold hold;
  backend_.on("DELETE", "/go-api/assessments/asm-1",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 204, .hold = hold}; });
  shown().deleteAssessment(std::make_shared<Assessment>("asm-1"));
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  leave();
  ASSERT_TRUE(container_.exists(dashboardControllerProvider)) << "the delete holds the controller";
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return !container_.exists(dashboardControllerProvider); }));
  EXPECT_TRUE(published.contains({record_kinds::assessment, "asm-1", true}));
}

TEST_F(DashboardControllerTest, ACreationErrorIsOnlyRecordedUnderItsContext) {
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
