/*
 * Tests the controller that holds the recent and upcoming assessments and their reports, using a
 * fake backend whose list answer is built in the fixture. Most tests load the lists first, then
 * create, update or delete through the controller and look at three things: the returned result or
 * error, the held state and the requests sent. Creations and updates fetch the lists again, while
 * a deletion edits them in place. The separate full list shares the same POST path, so the
 * requests are told apart by their page size. A creation whose outcome is unclear is settled by
 * reading the list rather than by sending it again.
 */
#include "app/services/providers/assessment_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/dashboard_providers.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::assessment_controller_test {
namespace {

using State = platform::AsyncValue<AssessmentState>;

// The optional dates are left out of the object when not given, not sent as null. Each assessment
// carries one report, "r-" plus its id, which points back to it, so reports can be traced to their
// assessment.
Json assessment(const std::string& id, const char* status, std::optional<std::string> createdAt = std::nullopt,
                std::optional<std::string> dateInspected = std::nullopt) {
  Json object{{"id", id}, {"status", status}};
  if (createdAt) object["createdAt"] = *createdAt;
  if (dateInspected) object["dateInspected"] = *dateInspected;
  object["reports"] = Json::array({{{"id", "r-" + id}, {"assessment", {{"id", id}}}}});
  return object;
}

// Pads to two digits, so day(6) gives "2024-01-06T10:00:00.000Z". Valid for 1 to 31.
std::string day(int day) {
  return "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:00:00.000Z";
}

template <class Item>
std::vector<std::string> ids(const std::vector<std::shared_ptr<Item>>& items) {
  std::vector<std::string> list;
  for (const auto& item : items) list.push_back(item->id.value_or("-"));
  return list;
}

class AssessmentControllerTest : public test::ProvidersTest {
 protected:
  // Builds 29 assessments: a1 to a25 created on 1 to 25 January with alternating statuses, three
  // drafts that differ in their inspection date, and one errored. The expected orders and counts
  // in the tests rest on these numbers.
  AssessmentControllerTest() {
    Json page = Json::array();
    for (int i = 1; i <= 25; ++i)
      page.push_back(assessment("a" + std::to_string(i), i % 2 ? "SUCCEEDED" : "IN_PROGRESS", day(i)));
    page.push_back(assessment("d-future", "DRAFT", day(1), "2999-01-01T00:00:00.000Z"));
    page.push_back(assessment("d-none", "DRAFT", day(1)));
    page.push_back(assessment("d-past", "DRAFT", day(1), "2000-01-01T00:00:00.000Z"));
    // Has the latest creation date of the page, yet must appear in neither list because of its
    // status.
    page.push_back(assessment("e", "ERRORED", day(30)));
    page_ = page;
    backend_.on("POST", "/go-api/assessments", [this](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      // A page size of 200 marks the request for the full list, which is answered as empty and is
      // not affected by listDown_.
      if (body["first"] == 200) return test::FakeResponse{.body = "[]"};
      if (listDown_) return test::FakeResponse{.status = 500, .body = R"({"error":"down"})"};
      // page_ and listDown_ are read at each request, so a test can change what the server holds
      // after the first load.
      return test::FakeResponse{.body = page_.dump()};
    });
  }

  // The reference leads into the state of the provider. Copy what is needed from it before an
  // action that changes the lists, or read the state again afterwards.
  const AssessmentState& loaded() {
    watching_ = watch(assessmentControllerProvider);
    (void)test::runUntilComplete(container_.future(assessmentControllerProvider));
    return *container_.read(assessmentControllerProvider).value();
  }
  AssessmentController& controller() { return container_.notifier(assessmentControllerProvider); }
  const State& state() { return container_.read(assessmentControllerProvider); }
  // Counts requests for the controller's own lists by the page size in the body, since the path
  // alone would also count the full list.
  std::size_t listFetches() const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) {
      if (request.path == "/go-api/assessments" && request.body.find(R"("first":30)") != std::string::npos) ++count;
    }
    return count;
  }
  std::size_t allAssessmentFetches() const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) {
      if (request.path == "/go-api/assessments" && request.body.find(R"("first":200)") != std::string::npos) ++count;
    }
    return count;
  }
  // Gives the body of the first matching request. A request that was not sent yields "none", so
  // the comparison fails with a readable text.
  std::string bodyOf(const std::string& method, const std::string& path) const {
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) return request.body;
    }
    return "none";
  }
  // Watches the full list so that its invalidation shows as a new fetch.
  void watchAllAssessments() {
    all_ = watch(allAssessmentsProvider);
    (void)test::runUntilComplete(container_.future(allAssessmentsProvider));
  }

  // Whether the lists are settled: read as often as `count` and not loading.
  bool listsRead(std::size_t count) {
    // Both conditions are needed: the request is counted when it arrives, which can be before its
    // answer has reached the state.
    return test::runLoopUntil([this, count] { return listFetches() == count && !state().isLoading(); });
  }

  Json page_;
  // While true, the controller's list requests are answered with a 500, but creations, updates and
  // deletions still work.
  bool listDown_ = false;
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription all_;
};

TEST_F(AssessmentControllerTest, TheListsAreOnePageOf30SplitIntoRecentAndUpcomingSortedAndCutTo20) {
  const AssessmentState& lists = loaded();
  EXPECT_EQ(onlyRequest().body, R"({"first":30,"offset":0,"userEmail":"a@b.nz","excludeProjectManagement":true})");
  ASSERT_EQ(lists.recentAssessments.size(), 20U);
  EXPECT_EQ(lists.recentAssessments.front()->id, "a25");
  // Newest first, the 20 kept of 25 run from a25 down to a6.
  EXPECT_EQ(lists.recentAssessments.back()->id, "a6");
  // A draft without an inspection date sorts as if inspected now.
  EXPECT_EQ(ids(lists.upcomingAssessments), (std::vector<std::string>{"d-past", "d-none", "d-future"}));
  // The reports of all 25, in the order of the recent list.
  ASSERT_EQ(lists.reports.size(), 25U);
  EXPECT_EQ(lists.reports.front()->id, "r-a25");
  EXPECT_EQ(lists.reports.back()->id, "r-a1");
  const Json* done = lastRecordWith(kAssessmentFetchCompletedLog);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ((*done)["totalAssessments"], 29);
  // Counted before the cut to 20. Together with the 3 drafts and the errored one this makes the 29
  // above.
  EXPECT_EQ((*done)["recentCount"], 25);
  EXPECT_EQ((*done)["upcomingCount"], 3);
  EXPECT_EQ((*done)["reportsCount"], 25);
  EXPECT_NE(lastRecordWith(kAssessmentControllerInitializingLog), nullptr);
}

TEST_F(AssessmentControllerTest, WithoutASignedInUserTheFetchFailsWithoutARequest) {
  // Must come before the provider is first watched, as watching is what starts the fetch.
  signOutUser();
  watching_ = watch(assessmentControllerProvider);
  const auto error = test::apiFailureOf(container_.future(assessmentControllerProvider), std::chrono::minutes(1));
  EXPECT_EQ(error->code(), "ASSESSMENT_FETCH_ERROR");
  // The inner error is wrapped: its code NOT_AUTHENTICATED survives in the text, while code()
  // gives that of the failed fetch.
  EXPECT_EQ(error->message(), "Failed to fetch assessments: ApiError: User not logged in (code: NOT_AUTHENTICATED)");
  EXPECT_TRUE(state().hasError());
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_NE(lastRecordWith(kAssessmentFetchUnauthenticatedLog), nullptr);
  EXPECT_NE(lastRecordWith(kAssessmentFetchFailedLog), nullptr);
}

TEST_F(AssessmentControllerTest, CreatingSendsTheFieldsWithThePropertyRefetchesAndMarksTheFullListStale) {
  (void)loaded();
  watchAllAssessments();
  // The outer id belongs to a different record than the assessment nested in it. The result must
  // be the nested one, "new".
  backend_.respond("POST", "/go-api/assessments/create", 200, R"({"id":"role","assessment":{"id":"new"}})");
  auto property = std::make_shared<Property>();
  property->id = "p1";
  const auto created = test::runUntilComplete(controller().createAssessment(Json{{"name", "House"}}, property));
  EXPECT_EQ(created->id, "new");
  EXPECT_EQ(bodyOf("POST", "/go-api/assessments/create"), R"({"name":"House","property":{"id":"p1"}})");
  // The first load plus the one that follows the creation.
  EXPECT_TRUE(listsRead(2)) << "the lists follow the create";
  EXPECT_TRUE(state().hasValue());
  EXPECT_TRUE(test::runLoopUntil([this] { return allAssessmentFetches() == 2; }));
  const Json* logged = lastRecordWith(kAssessmentCreatingLog);
  ASSERT_NE(logged, nullptr);
  // The log holds the names of the fields and not their values, so "House" is not in it. The
  // property is logged by its id.
  EXPECT_EQ((*logged)["assessmentDataKeys"], "name");
  EXPECT_EQ((*logged)["propertyId"], "p1");
}

TEST_F(AssessmentControllerTest, ACreateAndADeleteEachLoadTheDashboardFiguresAndTheDistributionAgain) {
  (void)loaded();
  backend_.respond("GET", "/go-api/dashboard/stats", 200, "{}");
  backend_.respond("GET", "/go-api/dashboard/damage-type-distribution", 200, R"({"distribution":{}})");
  const auto stats = watch(dashboardStatsProvider);
  const auto distribution = watch(damageTypeDistributionProvider);
  (void)test::runUntilComplete(container_.future(dashboardStatsProvider));
  (void)test::runUntilComplete(container_.future(damageTypeDistributionProvider));
  // Waits until both sources have reached the same count. The expected counts rise from 1 for the
  // first load to 2 after the creation and 3 after the deletion.
  const auto loads = [this](std::size_t count) {
    return test::runLoopUntil([this, count] {
      return backend_.requestCount("GET", "/go-api/dashboard/stats") == count &&
             backend_.requestCount("GET", "/go-api/dashboard/damage-type-distribution") == count;
    });
  };
  ASSERT_TRUE(loads(1));

  backend_.respond("POST", "/go-api/assessments/create", 200, R"({"id":"role","assessment":{"id":"new"}})");
  (void)test::runUntilComplete(controller().createAssessment(Json{{"name", "House"}}));
  EXPECT_TRUE(loads(2));

  backend_.respond("DELETE", "/go-api/assessments/new", 204, "");
  // This id was never in the held lists, as page_ does not contain it; the figures are loaded
  // again all the same.
  test::runUntilComplete(controller().deleteAssessment(Assessment("new")));
  EXPECT_TRUE(loads(3));
}

TEST_F(AssessmentControllerTest, AFailedCreateGivesBackTheListsItHeldAndFailsForTheCaller) {
  // Copied as a string, so it stays comparable after the state has changed.
  const std::string before = ids(loaded().recentAssessments).front();
  const struct {
    const char* label;
    unsigned status;
    const char* body;
    const char* code;
  } cases[] = {
      {"refused", 400, R"({"message":"bad"})", "VALIDATION_ERROR"},
      {"refused in a 2xx body", 200, R"({"success":false,"error":"No more assessments on this plan"})", "REFUSED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.respond("POST", "/go-api/assessments/create", c.status, c.body);
    const auto error = test::apiFailureOf(controller().createAssessment(Json{{"name", "House"}}));
    EXPECT_EQ(error->code().value_or("-"), c.code);
    EXPECT_FALSE(state().isLoading());
    ASSERT_TRUE(state().hasValue());
    // The lists are back in the state after the failure, so a refused creation does not empty the
    // screen that shows them.
    EXPECT_EQ(state().value()->recentAssessments.front()->id, before);
  }
  signOutUser();
  // A creation without a user gets its own code here, unlike the fetch and the deletion, which
  // wrap the inner error in their message.
  EXPECT_EQ(test::apiFailureOf(controller().createAssessment(Json{{"name", "House"}}))->code(), "AUTH_ERROR");
}

TEST_F(AssessmentControllerTest, ACreateOrAnUpdateTheServerTookIsDoneThoughTheListsCannotBeReadAgain) {
  (void)loaded();
  // Set after the first load, so that there are lists to keep when the later fetches fail.
  listDown_ = true;
  backend_.respond("POST", "/go-api/assessments/create", 200, R"({"id":"role","assessment":{"id":"new"}})");
  // Completes although the list requests are answered with a 500: the server has accepted the
  // record, and reporting a failure could lead to a second creation.
  const auto created = test::runUntilComplete(controller().createAssessment(Json{{"name", "House"}}));
  EXPECT_EQ(created->id, "new");
  backend_.respond("PATCH", "/go-api/assessments/a25", 200, R"({"id":"a25"})");
  test::runUntilComplete(controller().updateAssessment(Assessment("a25"), {{"name", Json("Flat")}}));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/create"), 1U);
  // A lower bound: the first load and at least one more. The exact number after two writes is left
  // open.
  EXPECT_TRUE(test::runLoopUntil([this] { return listFetches() >= 2; })) << "the lists try to follow";
  EXPECT_TRUE(state().hasValue()) << "and keep what they held";
}

TEST_F(AssessmentControllerTest, ACreateWhoseAnswerWasLostIsLookedForInTheListBeforeItIsOfferedAgain) {
  (void)loaded();
  // The connection closes before any response arrives, so the client cannot tell whether the
  // server carried out the creation.
  const auto lose = [this] {
    backend_.on("POST", "/go-api/assessments/create", [](const test::FakeRequest&) {
      return test::FakeResponse{.fault = test::FakeFault::closeBeforeHead};
    });
  };
  const Json fields{{"name", "House"}, {"category", "DAMAGE_ASSESSMENT"}};
  {
    SCOPED_TRACE("not in the list: it can be made again");
    lose();
    const auto error = test::apiFailureOf(controller().createAssessment(fields));
    EXPECT_EQ(error->code(), "NOT_CONFIRMED");
    // The list could be read and has no such assessment, so this text differs from the one used
    // when the list itself fails.
    EXPECT_EQ(error->message(), notLandedText(kAssessmentNotConfirmedText));
    EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/create"), 1U) << "never sent twice";
    EXPECT_EQ(listFetches(), 2U) << "the list was read to find out";
  }
  {
    SCOPED_TRACE("a 2xx without the record, and the list could not be read");
    // The answer lacks the nested assessment, so it counts as unconfirmed in spite of its 200.
    // With the list down as well, the outcome stays unknown.
    backend_.respond("POST", "/go-api/assessments/create", 200, R"({"id":"role"})");
    listDown_ = true;
    const auto error = test::apiFailureOf(controller().createAssessment(fields), std::chrono::minutes(1));
    EXPECT_EQ(error->code(), "NOT_CONFIRMED");
    EXPECT_EQ(error->message(), notFoundOutText(kAssessmentNotConfirmedText));
    // The next block needs a readable list to find the new assessment in.
    listDown_ = false;
  }
  {
    SCOPED_TRACE("in the list: that is the new assessment");
    lose();
    Json landed = assessment("landed", "DRAFT", day(29));
    landed["name"] = "House";
    landed["category"] = "DAMAGE_ASSESSMENT";
    // A decoy with the same name and category as the creation. Its id was already in the held
    // lists, so it cannot be the new record.
    Json sameNameHeld = assessment("a25", "SUCCEEDED", day(25));
    sameNameHeld["name"] = "House";
    sameNameHeld["category"] = "DAMAGE_ASSESSMENT";
    // Index 24 is a25, because the constructor's loop starts at 1.
    page_[24] = sameNameHeld;
    page_.push_back(landed);
    const auto created = test::runUntilComplete(controller().createAssessment(fields));
    EXPECT_EQ(created->id, "landed") << "the one the lists held before is not it";
  }
}

TEST_F(AssessmentControllerTest, AnUpdateSendsDatesAndStatusesInWireFormAndRefetches) {
  (void)loaded();
  backend_.respond("PATCH", "/go-api/assessments/a25", 200, R"({"id":"a25"})");
  const std::shared_ptr<Assessment> first = state().value()->recentAssessments[0];
  // One value of each kind: a status, a date and plain JSON. The first two need converting, while
  // the JSON goes out as it is.
  test::runUntilComplete(
      controller().updateAssessment(*first, {{"status", ProcessingStatus(ProcessingStatus::archived)},
                                             {"dateInspected", DateTime::utc(2024, 5, 1, 10)},
                                             {"name", Json("Flat")}}));
  EXPECT_EQ(bodyOf("PATCH", "/go-api/assessments/a25"),
            R"({"status":"ARCHIVED","dateInspected":"2024-05-01T10:00:00.000Z","name":"Flat"})");
  EXPECT_TRUE(listsRead(2)) << "the lists follow the update";
  EXPECT_TRUE(state().hasValue() && !state().hasError());
}

TEST_F(AssessmentControllerTest, AFailedUpdateBecomesTheErrorStateAndFailsForTheCaller) {
  const std::shared_ptr<Assessment> first = loaded().recentAssessments[0];
  backend_.respond("PATCH", "/go-api/assessments/a25", 400, R"({"message":"no"})");
  const auto error = test::apiFailureOf(controller().updateAssessment(*first, {{"name", Json("Flat")}}));
  EXPECT_EQ(error->code(), "ASSESSMENT_UPDATE_ERROR");
  EXPECT_TRUE(error->message().starts_with("Failed to update assessment: ValidationError: ")) << error->message();
  // Unlike a failed creation, which gives the lists back, a failed update turns the state into an
  // error. The count below shows that no fetch follows.
  ASSERT_TRUE(state().hasError());
  EXPECT_EQ(listFetches(), 1U);
}

TEST_F(AssessmentControllerTest, ADeleteDropsTheAssessmentAndItsReportsFromTheListsWithoutARefetch) {
  // The shared pointer keeps the assessment alive after the controller has dropped it from the
  // lists.
  const std::shared_ptr<Assessment> target = loaded().recentAssessments[1];
  ASSERT_EQ(target->id, "a24");
  watchAllAssessments();
  backend_.respond("DELETE", "/go-api/assessments/a24", 204, "");
  test::runUntilComplete(controller().deleteAssessment(*target));
  const AssessmentState& lists = *state().value();
  // The list is not filled up to 20 again, as a5 was cut off at loading and no new fetch is made.
  EXPECT_EQ(lists.recentAssessments.size(), 19U);
  // One of the 25 reports goes. Those of a1 to a5 stay, though their assessments are not in the
  // recent list.
  EXPECT_EQ(lists.reports.size(), 24U);
  for (const auto& report : lists.reports) EXPECT_NE(report->id, "r-a24");
  EXPECT_EQ(listFetches(), 1U);
  // The full list, by contrast, is fetched again, since it is a provider of its own.
  EXPECT_TRUE(test::runLoopUntil([this] { return allAssessmentFetches() == 2; }));

  // One that is in neither list is still deleted at the backend.
  backend_.respond("DELETE", "/go-api/assessments/e", 204, "");
  test::runUntilComplete(controller().deleteAssessment(Assessment("e")));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/assessments/e"), 1U);
  EXPECT_EQ(state().value()->recentAssessments.size(), 19U);
}

TEST_F(AssessmentControllerTest, AFailedDeleteFailsForTheCallerAndLeavesTheListsAlone) {
  const std::shared_ptr<Assessment> target = loaded().recentAssessments[0];
  backend_.respond("DELETE", "/go-api/assessments/a25", 404, "");
  auto error = test::apiFailureOf(controller().deleteAssessment(*target));
  EXPECT_EQ(error->code(), "ASSESSMENT_DELETE_ERROR");
  EXPECT_EQ(state().value()->recentAssessments.size(), 20U);
  // "Failed to delete assessment: " is 29 characters long. Cutting it off leaves the cause, which
  // the log record carries after its own opening text.
  EXPECT_NE(lastRecordWith(kAssessmentDeleteFailedLog + std::string(error->message()).substr(29)), nullptr);

  signOutUser();
  error = test::apiFailureOf(controller().deleteAssessment(*target));
  // The same wrapping as for a failed fetch, with the inner error and its code in the message.
  EXPECT_EQ(error->message(), "Failed to delete assessment: ApiError: User not logged in (code: NOT_AUTHENTICATED)");
}

}  // namespace
}  // namespace tessarel::assessment_controller_test
