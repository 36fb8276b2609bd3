/*
 * Drives teamAssessmentsProvider against a fake backend and checks the list it yields. A test
 * prepares the backend or signs the user out before it calls load(), because load() starts the
 * fetch at once, and then looks at the requests, the log and the provider's state.
 */
#include "app/services/providers/team_assessments_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::team_assessments_notifier_test {
namespace {

class TeamAssessmentsNotifierTest : public test::ProvidersTest {
 protected:
  std::vector<std::shared_ptr<Assessment>> load() {
    // The subscription outlives load() as a member, so the provider is still watched when a test
    // reads its state afterwards.
    watching_ = watch(teamAssessmentsProvider);
    return test::runUntilComplete(container_.future(teamAssessmentsProvider));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(TeamAssessmentsNotifierTest, TheTeamListIsOneRequestSortedNewestFirst) {
  backend_.respond("POST", "/go-api/assessments/team", 200,
                   R"([{"id":"old","createdAt":"2020-01-01T00:00:00.000Z"},)"
                   R"({"id":"new","createdAt":"2024-01-01T00:00:00.000Z"}])");
  const auto team = load();
  ASSERT_EQ(team.size(), 2U);
  // The fake answers with the 2020 record first, so finding "new" at index 0 shows that the list
  // was sorted and not just passed through.
  EXPECT_EQ(team[0]->id, "new");
  EXPECT_EQ(onlyRequest().body, R"({"first":200,"offset":0,"excludeProjectManagement":true})");
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"2", "team assessments"}}), nullptr);
}

TEST_F(TeamAssessmentsNotifierTest, AFailureGivesAnEmptyListAndNeverAnError) {
  backend_.respond("POST", "/go-api/assessments/team", 500, "");
  EXPECT_TRUE(load().empty());
  EXPECT_FALSE(container_.read(teamAssessmentsProvider).hasError());
  // An empty list looks the same as a team without assessments; the log record is what tells the
  // failure apart.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Json& record) {
    return record["message"].get<std::string>().starts_with(kTeamAssessmentsLoadFailedLog);
  }));
}

TEST_F(TeamAssessmentsNotifierTest, WithoutASignedInUserTheListIsEmptyWithoutARequest) {
  signOutUser();
  EXPECT_TRUE(load().empty());
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::team_assessments_notifier_test
