#include "app/services/providers/report_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/providers/reports_version_provider.h"
#include "app/services/providers/team_reports_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::report_controller_test {
namespace {

// One report role's JSON: {"id": "role-<id>", "report": {"id": <id>, ...}}.
std::string roleOf(const std::string& id, const std::string& updatedAt = "", const std::string& assessmentId = "") {
  std::string report = R"({"id":")" + id + "\"";
  if (!updatedAt.empty()) report += R"(,"updatedAt":")" + updatedAt + "\"";
  if (!assessmentId.empty()) report += R"(,"assessment":{"id":")" + assessmentId + "\"}";
  return R"({"id":"role-)" + id + R"(","report":)" + report + "}}";
}

std::string rolesReply(const std::vector<std::string>& roles) {
  std::string joined;
  for (const std::string& role : roles) joined += (joined.empty() ? "" : ",") + role;
  return R"({"userRoles":[)" + joined + "]}";
}

std::string reportJson(const std::string& id, const std::string& assessmentId, const std::string& updatedAt) {
  return R"({"id":")" + id + R"(","updatedAt":")" + updatedAt + R"(","assessment":{"id":")" + assessmentId + "\"}}";
}

std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Report>>& reports) {
  std::vector<std::string> ids;
  for (const auto& report : reports) ids.push_back(report->id.value_or(""));
  return ids;
}

class ReportControllerTest : public test::ProvidersTest {
 protected:
  ReportController& controller() { return container_.notifier(reportControllerProvider); }
  const ReportState& state() { return container_.read(reportControllerProvider); }

  static std::shared_ptr<Assessment> assessment(const std::string& id) { return std::make_shared<Assessment>(id); }
  void loadReports(const std::string& reply) {
    backend_.respond("GET", "/go-api/reports", 200, reply);
    test::runUntilComplete(controller().loadReports());
  }

  platform::ProviderSubscription watching_ = watch(reportControllerProvider);
};

TEST_F(ReportControllerTest, TheListIsTheFirstTwentyRolesReportsNewestFirstWithUndatedLast) {
  loadReports(rolesReply({roleOf("undated"), roleOf("old", "2024-01-01T00:00:00.000Z"),
                          R"({"id":"role-without-report"})", roleOf("new", "2025-03-01T00:00:00.000Z")}));
  EXPECT_EQ(onlyRequest().path, "/go-api/reports");
  EXPECT_EQ(onlyRequest().query, "first=20&offset=0");
  EXPECT_EQ(idsOf(state().reports), (std::vector<std::string>{"new", "old", "undated"}));
  EXPECT_EQ(idsOf(state().filteredReports), idsOf(state().reports));
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().hasMore);
  EXPECT_NE(lastRecordWith("ReportProvider: Loaded 3 reports"), nullptr);
}

TEST_F(ReportControllerTest, OnlyAFullPageOfTwentySaysThereIsMore) {
  struct Case {
    int count;
    bool hasMore;
  };
  for (const Case& row : {Case{20, true}, Case{19, false}}) {
    std::vector<std::string> roles;
    for (int index = 0; index < row.count; ++index) roles.push_back(roleOf("r" + std::to_string(index)));
    loadReports(rolesReply(roles));
    EXPECT_EQ(state().hasMore, row.hasMore) << row.count << " reports";
  }
}

TEST_F(ReportControllerTest, AFailedLoadKeepsTheListAndRecordsTheMessageWithoutThrowing) {
  loadReports(rolesReply({roleOf("kept")}));
  backend_.respond("GET", "/go-api/reports", 403, R"({"message":"No entry"})");
  test::runUntilComplete(controller().loadReports());
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"kept"});
  EXPECT_EQ(state().error, "No entry");
  EXPECT_FALSE(state().isLoading);
  EXPECT_NE(lastRecordWith(std::string(kReportsLoadFailedLog) + "No entry"), nullptr);

  loadReports(rolesReply({}));
  EXPECT_EQ(state().error, std::nullopt) << "a successful change clears the error";
}

TEST_F(ReportControllerTest, OfOverlappingLoadsOnlyTheNewestPublishes) {
  test::FakeHold firstHeld;
  int calls = 0;
  backend_.on("GET", "/go-api/reports", [&](const test::FakeRequest&) {
    ++calls;
    test::FakeResponse response;
    response.body = rolesReply({roleOf(calls == 1 ? "older-answer" : "newer-answer")});
    if (calls == 1) response.hold = firstHeld;
    return response;
  });
  platform::Future<void> first = controller().loadReports();
  ASSERT_TRUE(test::runLoopUntil([&] { return firstHeld.held() == 1; }));
  test::runUntilComplete(controller().loadReports());
  firstHeld.release();
  test::runUntilComplete(std::move(first));
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"newer-answer"});
}

TEST_F(ReportControllerTest, AnAssessmentsReloadReplacesOnlyItsReportsAndALaterListLoadDropsThem) {
  loadReports(rolesReply({roleOf("mine-a1", "2024-01-01T00:00:00.000Z", "a1"),
                          roleOf("other", "2024-02-01T00:00:00.000Z", "a2"), roleOf("standalone")}));
  backend_.respond("GET", "/go-api/assessments/a1/reports", 200,
                   R"({"reports":[)" + reportJson("fresh-a1", "a1", "2025-01-01T00:00:00.000Z") + "]}");
  test::runUntilComplete(controller().loadReportsForAssessment(*assessment("a1")));
  EXPECT_EQ(idsOf(state().reports), (std::vector<std::string>{"fresh-a1", "other", "standalone"}));
  auto byAssessment = watch(reportsByAssessmentProvider("a1"));
  EXPECT_EQ(idsOf(container_.read(reportsByAssessmentProvider("a1"))), std::vector<std::string>{"fresh-a1"});

  loadReports(rolesReply({roleOf("other", "2024-02-01T00:00:00.000Z", "a2")}));
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"other"});
  EXPECT_TRUE(container_.read(reportsByAssessmentProvider("a1")).empty());
}

TEST_F(ReportControllerTest, AFailedAssessmentReloadIsRecordedAndPassedOn) {
  backend_.respond("GET", "/go-api/assessments/a1/reports", 403, R"({"message":"Not yours"})");
  EXPECT_THROW(test::runUntilComplete(controller().loadReportsForAssessment(*assessment("a1"))), AuthorizationError);
  EXPECT_EQ(state().error, "Not yours");
  EXPECT_FALSE(state().isLoading);
}

TEST_F(ReportControllerTest, TheCreationBodyKeepsItsKeyOrderAndLeavesOutEmptyValues) {
  struct Case {
    const char* label;
    NewReportFields fields;
    const char* body;
  };
  const std::vector<Case> cases = {
      {"nothing named", {}, R"({"contentFormat":"HTML","status":"NOT_STARTED"})"},
      {"everything",
       {.name = "Roof",
        .hideItems = Json::parse(R"({"unitPrice":true})"),
        .initialStatus = ProcessingStatus::draft,
        .reportStyle = "scope-of-works",
        .renderTemplate = "classic",
        .templateId = "t-1",
        .brandLogoId = "logo-1"},
       R"({"name":"Roof","contentFormat":"HTML","status":"DRAFT","hideItems":{"unitPrice":true},)"
       R"("reportStyle":"scope-of-works","renderTemplate":"classic","templateId":"t-1","brandLogoId":"logo-1"})"},
      {"empty texts and no status",
       {.name = "", .initialStatus = std::nullopt, .reportStyle = "", .templateId = "", .brandLogoId = ""},
       R"({"contentFormat":"HTML"})"},
  };
  for (const Case& row : cases) EXPECT_EQ(newReportBody(row.fields).dump(), row.body) << row.label;
}

TEST_F(ReportControllerTest, AStandaloneReportIsPostedToTheReportsAndNotAddedToTheList) {
  backend_.respond("POST", "/go-api/reports", 200, R"({"id":"0xnew"})");
  const std::shared_ptr<Report> created = test::runUntilComplete(controller().createReport(nullptr, {.name = "Solo"}));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->id, "0xnew");
  EXPECT_EQ(onlyRequest().body, R"({"name":"Solo","contentFormat":"HTML","status":"NOT_STARTED"})");
  EXPECT_TRUE(state().reports.empty());
}

TEST_F(ReportControllerTest, AReportOfAnAssessmentIsPostedUnderItAndItsReportsReloaded) {
  backend_.respond("POST", "/go-api/assessments/a1/reports", 200, R"({"id":"0xnew"})");
  backend_.respond("GET", "/go-api/assessments/a1/reports", 200,
                   R"({"reports":[)" + reportJson("0xnew", "a1", "2025-01-01T00:00:00.000Z") + "]}");
  const auto created = test::runUntilComplete(controller().createReport(assessment("a1")));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"0xnew"});
}

TEST_F(ReportControllerTest, AFailedPostGivesNoneAndItsMessage) {
  backend_.respond("POST", "/go-api/reports", 400, R"({"message":"Bad name"})");
  EXPECT_EQ(test::runUntilComplete(controller().createReport(nullptr)), nullptr);
  EXPECT_EQ(state().error, "Bad name");
}

// The POST worked: giving none would make the user create it a second time.
TEST_F(ReportControllerTest, ACreatedReportIsGivenEvenWhenTheReloadAfterItFails) {
  backend_.respond("POST", "/go-api/assessments/a1/reports", 200, R"({"id":"0xnew"})");
  backend_.respond("GET", "/go-api/assessments/a1/reports", 403, R"({"message":"Not now"})");
  const auto created = test::runUntilComplete(controller().createReport(assessment("a1")));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->id, "0xnew");
  EXPECT_EQ(state().error, "Not now");
  EXPECT_NE(lastRecordWith(std::string(kReportCreatedReloadFailedLog) + "0xnew: Not now"), nullptr);
}

TEST_F(ReportControllerTest, DeletingDropsTheReportAndReloadsItsAssessment) {
  loadReports(rolesReply({roleOf("gone", "", "a1"), roleOf("stays")}));
  backend_.respond("DELETE", "/go-api/reports/gone", 204, "");
  backend_.respond("GET", "/go-api/assessments/a1/reports", 200, R"({"reports":[]})");
  EXPECT_TRUE(test::runUntilComplete(controller().deleteReport(state().reports.front())));
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"stays"});
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a1/reports"), 1U);
}

TEST_F(ReportControllerTest, AReportTheServerNoLongerHasCountsAsDeleted) {
  struct Case {
    unsigned status;
    const char* body;
  };
  for (const Case& row : {Case{404, ""}, Case{422, R"({"message":"REPORT NOT FOUND here"})"},
                          Case{403, R"({"message":"Report not found"})"}}) {
    loadReports(rolesReply({roleOf("gone", "", "a1")}));
    backend_.respond("DELETE", "/go-api/reports/gone", row.status, row.body);
    backend_.clearRequests();
    EXPECT_TRUE(test::runUntilComplete(controller().deleteReport(state().reports.front()))) << row.status;
    EXPECT_TRUE(state().reports.empty()) << row.status;
    EXPECT_EQ(state().error, std::nullopt) << row.status;
    EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a1/reports"), 0U) << "no reload after not found";
  }
}

TEST_F(ReportControllerTest, AnotherDeleteFailureKeepsTheReportAndGivesFalse) {
  loadReports(rolesReply({roleOf("kept")}));
  backend_.respond("DELETE", "/go-api/reports/kept", 403, R"({"message":"Not allowed"})");
  EXPECT_FALSE(test::runUntilComplete(controller().deleteReport(state().reports.front())));
  EXPECT_EQ(idsOf(state().reports), std::vector<std::string>{"kept"});
  EXPECT_EQ(state().error, "Not allowed");
  EXPECT_NE(lastRecordWith(std::string(kReportDeleteFailedLog) + "kept: Not allowed"), nullptr);
}

TEST_F(ReportControllerTest, ADeleteThatWorkedIsTrueEvenWhenTheReloadAfterItFails) {
  loadReports(rolesReply({roleOf("gone", "", "a1")}));
  backend_.respond("DELETE", "/go-api/reports/gone", 204, "");
  backend_.respond("GET", "/go-api/assessments/a1/reports", 403, R"({"message":"Later"})");
  EXPECT_TRUE(test::runUntilComplete(controller().deleteReport(state().reports.front())));
  EXPECT_TRUE(state().reports.empty());
  EXPECT_EQ(state().error, "Later");
}

TEST_F(ReportControllerTest, AnUpdateReplacesTheReportOfItsIdAndIgnoresOthers) {
  loadReports(rolesReply({roleOf("a", "2024-01-01T00:00:00.000Z"), roleOf("b", "2024-02-01T00:00:00.000Z")}));
  auto renamed = std::make_shared<Report>(std::string("a"));
  renamed->name = "Renamed";
  renamed->updatedAt = DateTime::utc(2025, 1, 1);
  controller().applyReportUpdate(renamed);
  EXPECT_EQ(idsOf(state().reports), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(state().reports.front()->name, "Renamed");

  controller().applyReportUpdate(std::make_shared<Report>(std::string("unknown")));
  EXPECT_EQ(state().reports.size(), 2U);
}

TEST_F(ReportControllerTest, ASavedUpdateIsPatchedAndTakenIntoTheListWhileAFailedOneChangesNothing) {
  loadReports(rolesReply({roleOf("a", "2024-01-01T00:00:00.000Z")}));
  backend_.respond("PATCH", "/go-api/reports/a", 200, R"({"id":"a","name":"Renamed"})");
  const std::shared_ptr<Report> saved =
      test::runUntilComplete(controller().updateReport("a", Json{{"name", "Renamed"}}));
  EXPECT_EQ(saved->name, "Renamed");
  EXPECT_EQ(state().reports.front()->name, "Renamed");
  EXPECT_EQ(Json::parse(backend_.requests().back().body), (Json{{"name", "Renamed"}}));

  backend_.respond("PATCH", "/go-api/reports/a", 403, R"({"message":"Not allowed"})");
  (void)test::failureOf<ApiError>(controller().updateReport("a", Json{{"name", "Other"}}));
  EXPECT_EQ(state().reports.front()->name, "Renamed");
}

TEST_F(ReportControllerTest, AnOutsideChangeBumpsTheVersionOnceAndReloadsEvenWhenTheReloadFails) {
  backend_.respond("GET", "/go-api/assessments/a1/reports", 403, R"({"message":"Nope"})");
  notifyReportsChanged(providerRef(), *assessment("a1"));
  EXPECT_EQ(container_.read(reportsVersionProvider), 1);
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return lastRecordWith(std::string(kReportsOutsideChangeReloadFailedLog) + "Nope") != nullptr; }));
  EXPECT_EQ(container_.read(reportsVersionProvider), 1);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a1/reports"), 1U);
}

class TeamReportsNotifierTest : public test::ProvidersTest {
 protected:
  std::vector<std::shared_ptr<Report>> load() {
    watching_ = watch(teamReportsProvider);
    return test::runUntilComplete(container_.future(teamReportsProvider));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(TeamReportsNotifierTest, TheTeamListIsTheFirstHundredRolesReportsInTheServersOrder) {
  backend_.respond("GET", "/go-api/reports/team", 200,
                   rolesReply({roleOf("old", "2020-01-01T00:00:00.000Z"), roleOf("new", "2025-01-01T00:00:00.000Z")}));
  EXPECT_EQ(idsOf(load()), (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(onlyRequest().query, "first=100&offset=0");
}

TEST_F(TeamReportsNotifierTest, AFailureGivesAnEmptyListAndNoError) {
  backend_.respond("GET", "/go-api/reports/team", 403, R"({"message":"No team"})");
  EXPECT_TRUE(load().empty());
  EXPECT_FALSE(container_.read(teamReportsProvider).hasError());
  EXPECT_NE(lastRecordMatching({.level = "error", .startsWith = kTeamReportsLoadFailedLog, .holds = {"No team"}}),
            nullptr);
}

TEST_F(TeamReportsNotifierTest, SignedOutTheListIsEmptyWithoutARequest) {
  signOutUser();
  EXPECT_TRUE(load().empty());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(TeamReportsNotifierTest, RefreshLoadsAgain) {
  backend_.respond("GET", "/go-api/reports/team", 200, rolesReply({roleOf("first")}));
  (void)load();
  backend_.respond("GET", "/go-api/reports/team", 200, rolesReply({roleOf("second")}));
  test::runUntilComplete(container_.notifier(teamReportsProvider).refresh());
  ASSERT_NE(container_.read(teamReportsProvider).value(), nullptr);
  EXPECT_EQ(idsOf(*container_.read(teamReportsProvider).value()), std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace tessarel::report_controller_test
