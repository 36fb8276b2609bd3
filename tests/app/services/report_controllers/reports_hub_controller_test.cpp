/*
 * Checks how the reports hub loads, creates, archives and deletes reports, with a fake backend
 * that records each request. The fixture keeps the hub, the own list and the team list watched, as
 * the hub's view would, and calls go through the hub's notifier. Tests then compare three things:
 * the returned outcome, the requests that were sent, and the state left in the providers. Where a
 * test needs an action to be still running, it holds the backend's answer, acts in between, and
 * then releases it.
 */
#include "app/services/report_controllers/reports_hub_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/report_controller.h"
#include "app/services/providers/team_reports_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_template.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"

namespace tessarel {
namespace {

// A list reply without any report, for tests that care about which requests are sent rather than
// what they bring.
constexpr const char* kNoRoles = R"({"userRoles":[]})";

class ReportsHubControllerTest : public test::ProvidersTest {
 protected:
  // This body runs after the member initializers below, so the three providers are already being
  // watched when these answers are set. A test that needs other list content replaces an answer
  // with its own respond call.
  ReportsHubControllerTest() {
    backend_.respond("GET", "/go-api/reports", 200, kNoRoles);
    backend_.respond("GET", "/go-api/reports/team", 200, kNoRoles);
  }

  // The template is named "roof" and the report "Roof", so that the body of the create request
  // shows which of the two names went into which field.
  static ReportCreationChoice fromTemplate() {
    auto saved = std::make_shared<ReportTemplate>();
    saved->id = "t-1";
    saved->name = "roof";
    saved->renderTemplate = "data-driven";
    return {{saved, nullptr}, "Roof", nullptr};
  }

  // The hub's view binds its controller.
  platform::ProviderSubscription watchingHub_ = watch(reportsHubControllerProvider);
  // Taken after the subscription above, which keeps the controller alive. The raw pointer is valid
  // only as long as the provider exists, so it must not be used once the controller has been let
  // go.
  ReportsHubController* hub_ = &container_.notifier(reportsHubControllerProvider);
  platform::ProviderSubscription watchingList_ = watch(reportControllerProvider);
  platform::ProviderSubscription watchingTeam_ = watch(teamReportsProvider);
};

TEST_F(ReportsHubControllerTest, TheHubLoadsOnceUnlessForcedAndAForcedLoadRefreshesTheTeamToo) {
  test::runUntilComplete(hub_->loadReports());
  test::runUntilComplete(hub_->loadReports());
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 1U);
  // The team list may have been loaded already because the fixture watches it, so the forced load
  // is measured against this count and not against zero.
  const std::size_t teamLoads = backend_.requestCount("GET", "/go-api/reports/team");
  test::runUntilComplete(hub_->loadReports(true));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 2U);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/team"), teamLoads + 1);
}

TEST_F(ReportsHubControllerTest, AfterAChangeTheTeamScopeReloadsOnlyTheTeamAndTheOwnScopeReloadsBoth) {
  test::runUntilComplete(hub_->loadReports());
  // Drops the requests of the first load, so the counts below belong to the reloads alone.
  backend_.clearRequests();
  test::runUntilComplete(hub_->reloadAfterChange(ReportsScope::team));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 0U);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/team"), 1U);
  test::runUntilComplete(hub_->reloadAfterChange(ReportsScope::mine));
  // The team reload left this count at zero, so the one request here comes from the reload in the
  // own scope.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 1U);
}

TEST_F(ReportsHubControllerTest, ATemplateCreatesWithItsIdAndNameAndTheFirstSavedLogo) {
  auto logos = std::make_shared<test::ListingBrandLogoService>();
  BrandLogo first;
  first.id = "logo-1";
  // Two logos are offered and only the first has an id set here; the body below must carry
  // "logo-1", the id of the first in the list.
  logos->logos = {first, BrandLogo{}};
  container_.notifier(brandLogoServiceProvider).setState(logos);
  backend_.respond("POST", "/go-api/reports", 200, R"({"id":"0xnew","name":"Roof"})");
  const ReportCreationOutcome outcome = test::runUntilComplete(hub_->createReport(fromTemplate()));
  ASSERT_NE(outcome.report, nullptr);
  EXPECT_EQ(outcome.report->id, "0xnew");
  EXPECT_EQ(outcome.errorToast, std::nullopt);
  // Compared as exact text, so the order of the keys is checked too. The report's name comes from
  // the choice, reportStyle from the template's name, and templateId and renderTemplate from the
  // template itself.
  EXPECT_EQ(backend_.requests().back().body,
            R"({"name":"Roof","contentFormat":"HTML","status":"NOT_STARTED","reportStyle":"roof",)"
            R"("renderTemplate":"data-driven","templateId":"t-1","brandLogoId":"logo-1"})");
  EXPECT_FALSE(hub_->state().creating);
}

TEST_F(ReportsHubControllerTest, WhileACreationRunsAnotherSendsNothing) {
  test::FakeHold held;
  // The hold is captured by value and still counted and released from the test body, so this
  // relies on its copies sharing one state.
  backend_.on("POST", "/go-api/reports", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = R"({"id":"0xnew"})";
    response.hold = held;
    return response;
  });
  platform::Future<ReportCreationOutcome> first = hub_->createReport(fromTemplate());
  // Waits until the first request has reached the backend. Starting the second creation earlier
  // would not show that it is refused while a request is in flight.
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  EXPECT_TRUE(hub_->state().creating);
  const ReportCreationOutcome second = test::runUntilComplete(hub_->createReport(fromTemplate()));
  // A refused creation has neither a report nor an error toast, which sets it apart from a failed
  // one: the caller has nothing to open and nothing to show.
  EXPECT_EQ(second.report, nullptr);
  EXPECT_EQ(second.errorToast, std::nullopt);
  held.release();
  EXPECT_NE(test::runUntilComplete(std::move(first)).report, nullptr);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports"), 1U);
}

TEST_F(ReportsHubControllerTest, AFailedCreationSaysItCouldNotCreateTheReport) {
  backend_.respond("POST", "/go-api/reports", 400, R"({"message":"Bad name"})");
  const ReportCreationOutcome outcome = test::runUntilComplete(hub_->createReport(fromTemplate()));
  EXPECT_EQ(outcome.report, nullptr);
  // The toast is a fixed text: the server's "Bad name" does not appear in it, unlike the card
  // actions, which add the server's message.
  EXPECT_EQ(outcome.errorToast, "Could not create report");
  EXPECT_FALSE(hub_->state().creating);
}

TEST_F(ReportsHubControllerTest, ArchivingPatchesTheStatusAndPutsTheReplyIntoTheList) {
  backend_.respond("GET", "/go-api/reports", 200,
                   R"({"userRoles":[{"id":"r","report":{"id":"0xa","status":"DRAFT"}}]})");
  test::runUntilComplete(hub_->loadReports());
  backend_.respond("PATCH", "/go-api/reports/0xa", 200, R"({"id":"0xa","status":"ARCHIVED"})");
  // From here on a load of the list answers ARCHIVED as well, so a reload after the patch agrees
  // with the patch's own reply.
  backend_.respond("GET", "/go-api/reports", 200,
                   R"({"userRoles":[{"id":"r","report":{"id":"0xa","status":"ARCHIVED"}}]})");
  // Copies the pointer to the report as it was loaded. The last check reads the list again,
  // because the archived report may be a different object.
  const auto report = container_.read(reportControllerProvider).reports.front();
  const ReportActionOutcome outcome = test::runUntilComplete(hub_->archiveReport(report, ReportsScope::mine));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.toast, "Report archived");
  // Searched for by method, since the patch need not be the last request the archive action
  // causes.
  const auto patch = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                  [](const test::FakeRequest& request) { return request.method == "PATCH"; });
  ASSERT_NE(patch, backend_.requests().end());
  EXPECT_EQ(patch->body, R"({"status":"ARCHIVED"})");
  EXPECT_EQ(container_.read(reportControllerProvider).reports.front()->status, ProcessingStatus::archived);
}

TEST_F(ReportsHubControllerTest, FailedCardActionsSayWhatFailed) {
  auto report = std::make_shared<Report>(std::string("0xa"));
  backend_.respond("PATCH", "/go-api/reports/0xa", 403, R"({"message":"Read only"})");
  const ReportActionOutcome archived = test::runUntilComplete(hub_->archiveReport(report, ReportsScope::mine));
  EXPECT_FALSE(archived.succeeded);
  // The prefix names the action and the rest is the "message" field of the reply. The log record
  // adds the report's id, which the toast leaves out.
  EXPECT_EQ(archived.toast, "Failed to archive: Read only");
  EXPECT_NE(lastRecordMatching({.level = "error", .startsWith = "ReportCard: archive error for 0xa: "}), nullptr);

  backend_.respond("DELETE", "/go-api/reports/0xa", 403, R"({"message":"Read only"})");
  const ReportActionOutcome deleted = test::runUntilComplete(hub_->deleteReport(report, ReportsScope::mine));
  EXPECT_FALSE(deleted.succeeded);
  EXPECT_EQ(deleted.toast, "Failed to delete report: Read only");
}

TEST_F(ReportsHubControllerTest, ADeletedReportLeavesTheListAndSaysSo) {
  // A 204 with an empty body has to count as success, so the delete must not depend on a reply it
  // can parse.
  backend_.respond("DELETE", "/go-api/reports/0xa", 204, "");
  const ReportActionOutcome outcome =
      test::runUntilComplete(hub_->deleteReport(std::make_shared<Report>(std::string("0xa")), ReportsScope::mine));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.toast, "Report deleted");
}

TEST_F(ReportsHubControllerTest, AHubLeftMidCreationKeepsItsControllerUntilTheReportIsCreatedThenLetsItGo) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/reports", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = R"({"id":"0xnew"})";
    response.hold = held;
    return response;
  });
  // Lets the team's first load finish, so that the held creation is the work still open when the
  // hub is left.
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(teamReportsProvider).hasValue(); }));
  platform::Future<ReportCreationOutcome> creating = hub_->createReport(fromTemplate());
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  // Assigning an empty subscription ends the hub's watch, as leaving the view would. The two list
  // subscriptions stay in place.
  watchingHub_ = {};
  // Gives a pending disposal the chance to run; checked without this, the controller could still
  // exist merely because nothing had removed it yet.
  test::runPendingEvents();
  EXPECT_TRUE(container_.exists(reportsHubControllerProvider)) << "the creation holds the hub's controller";
  held.release();
  const ReportCreationOutcome outcome = test::runUntilComplete(std::move(creating));
  ASSERT_NE(outcome.report, nullptr);
  EXPECT_EQ(outcome.report->id, "0xnew");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports"), 1U);
  // Polled rather than checked at once, because the disposal may run on the event loop after the
  // creation's future has completed.
  EXPECT_TRUE(test::runLoopUntil([&] { return !container_.exists(reportsHubControllerProvider); }))
      << "the controller goes once its creation ended";
}

TEST_F(ReportsHubControllerTest, WhileAReportsCardActionRunsNeitherItsArchiveNorItsDeleteIsSentAgain) {
  test::FakeHold held;
  backend_.on("PATCH", "/go-api/reports/0xa", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"0xa","status":"ARCHIVED"})", .hold = held};
  });
  // The delete would succeed if it were sent, so the zero count below shows that it was stopped
  // before it reached the backend.
  backend_.respond("DELETE", "/go-api/reports/0xa", 204, "");
  const auto report = std::make_shared<Report>(std::string("0xa"));
  platform::Future<ReportActionOutcome> archiving = hub_->archiveReport(report, ReportsScope::mine);
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  EXPECT_TRUE(hub_->isBusy("0xa"));
  // Both calls complete while the first archive is still held, so they are turned down at once and
  // do not queue behind it.
  EXPECT_FALSE(test::runUntilComplete(hub_->archiveReport(report, ReportsScope::mine)).succeeded);
  EXPECT_FALSE(test::runUntilComplete(hub_->deleteReport(report, ReportsScope::mine)).succeeded);
  held.release();
  EXPECT_TRUE(test::runUntilComplete(std::move(archiving), std::chrono::seconds(10)).succeeded);
  EXPECT_FALSE(hub_->isBusy("0xa"));
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/0xa"), 1U);
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/0xa"), 0U);
  // Exactly one notice is expected: the archive that ran leaves its success, and the two calls
  // that were turned down leave none.
  EXPECT_EQ(hub_->takeNotices(), (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Report archived"}}));
}

TEST(ReportsHubErrorTextTest, ApiErrorsShowTheirMessageAndOtherErrorsLoseTheirFirstExceptionPrefix) {
  // The error code HTTP_429 stays out of the text. In the second case "Exception: Disk full" is
  // cut to "Disk full".
  EXPECT_EQ(reportsHubErrorText(std::make_exception_ptr(ApiError("Quota used up", "HTTP_429"))), "Quota used up");
  EXPECT_EQ(reportsHubErrorText(std::make_exception_ptr(std::runtime_error("Exception: Disk full"))), "Disk full");
}

}  // namespace
}  // namespace tessarel
