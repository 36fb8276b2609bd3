/*
 * Exercises the provider that merges three dashboard GET answers into one JSON map, with a fake
 * backend standing in for the server. The analytics body is the base; the distribution and the six
 * monthly counts from the statistics are then written into it. The tests pin down how each source
 * can fail: a bad analytics body or failed statistics fail the merged map, while a failed
 * distribution is replaced by a placeholder. The last test deletes an assessment through the
 * controller and checks by request counts which sources are fetched again.
 */
#include "app/services/providers/analytics_providers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/providers/assessment_controller.h"
#include "app/services/providers/dashboard_providers.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::analytics_providers_test {
namespace {

constexpr const char* kAnalyticsPath = "/go-api/dashboard/analytics";
constexpr const char* kStatsPath = "/go-api/dashboard/stats";
constexpr const char* kDistributionPath = "/go-api/dashboard/damage-type-distribution";

class AnalyticsProvidersTest : public test::ProvidersTest {
 protected:
  // Gives each source a valid default answer. A test that calls respond again for the same path
  // replaces that answer, so it states just what differs.
  AnalyticsProvidersTest() {
    backend_.respond("GET", kAnalyticsPath, 200, "{}");
    backend_.respond("GET", kStatsPath, 200, "{}");
    backend_.respond("GET", kDistributionPath, 200, R"({"distribution":{"MOISTURE_WATER":40.0}})");
  }

  Json enhanced() {
    watching_ = watch(enhancedAnalyticsProvider);
    return test::runUntilComplete(container_.future(enhancedAnalyticsProvider), std::chrono::minutes(1));
  }
  std::string enhancedFailure() {
    watching_ = watch(enhancedAnalyticsProvider);
    return test::failureMessageOf<std::runtime_error>(container_.future(enhancedAnalyticsProvider));
  }

  // Held in the fixture so that the provider stays watched after enhanced() returns. As a member
  // of the derived class it is destroyed before the inherited container_.
  platform::ProviderSubscription watching_;
};

TEST_F(AnalyticsProvidersTest, AnEmptyObjectGainsExactlyTheDistributionAndTheSixCounts) {
  const Json expected = Json::parse(
      R"({"damageDistribution":{"MOISTURE_WATER":40.0},"assessmentsThisMonth":0,"assessmentsLastMonth":0,)"
      R"("lineItemsThisMonth":0,"lineItemsLastMonth":0,"filesImagesThisMonth":0,"filesImagesLastMonth":0})");
  // The dumped texts are compared, so the order of the keys counts as well as their values.
  EXPECT_EQ(enhanced().dump(), expected.dump());
}

TEST_F(AnalyticsProvidersTest, KeysTheBackendSentKeepTheirPlaceWithTheMergedValue) {
  backend_.respond("GET", kAnalyticsPath, 200,
                   R"({"assessmentsThisMonth":99,"totalAssessments":"12","damageDistribution":{"FIRE":1}})");
  backend_.respond("GET", kStatsPath, 200, R"({"assessmentsThisMonth":5})");
  const Json map = enhanced();
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  // The three keys from the analytics body keep their order although two of them get new values,
  // and the five missing counts are appended, which makes eight.
  EXPECT_EQ(keys, (std::vector<std::string>{"assessmentsThisMonth", "totalAssessments", "damageDistribution",
                                            "assessmentsLastMonth", "lineItemsThisMonth", "lineItemsLastMonth",
                                            "filesImagesThisMonth", "filesImagesLastMonth"}));
  EXPECT_EQ(map["assessmentsThisMonth"], 5);
  EXPECT_EQ(map["totalAssessments"], "12");
  // The distribution is replaced as a whole and not merged key by key, so FIRE is gone.
  EXPECT_EQ(map["damageDistribution"].dump(), R"({"MOISTURE_WATER":40.0})");
}

TEST_F(AnalyticsProvidersTest, AnAnalyticsBodyThatIsNoObjectFailsBothMaps) {
  // The empty body is not JSON at all, while "[]" and "3" parse but are not objects.
  for (const char* body : {"", "[]", "3"}) {
    backend_.respond("GET", kAnalyticsPath, 200, body);
    // Drops the result of the previous body, so that each round really requests the analytics
    // again.
    container_.invalidate(analyticsDataProvider);
    const std::string message = enhancedFailure();
    EXPECT_TRUE(message.starts_with("Failed to load enhanced analytics: Failed to load analytics data: "))
        << "body '" << body << "': " << message;
  }
}

TEST_F(AnalyticsProvidersTest, AFailedStatisticsLoadFailsTheMapAlthoughTheAnalyticsLoaded) {
  backend_.respond("GET", kStatsPath, 500, "{}");
  const std::string message = enhancedFailure();
  EXPECT_TRUE(message.starts_with("Failed to load enhanced analytics: Failed to load dashboard stats: ")) << message;
  EXPECT_EQ(backend_.requestCount("GET", kAnalyticsPath), 1U);
}

TEST_F(AnalyticsProvidersTest, AFailedDistributionStillGivesACompleteMapWithNoData) {
  backend_.respond("GET", kDistributionPath, 500, "{}");
  const Json map = enhanced();
  EXPECT_EQ(map["damageDistribution"].dump(), R"({"No Data":100.0})");
  // The distribution plus the six counts: a failed distribution costs no key.
  EXPECT_EQ(map.size(), 7U);
}

TEST_F(AnalyticsProvidersTest, ADeleteFetchesTheStatisticsAndTheDistributionAgainButNotTheAnalytics) {
  const auto controller = watch(assessmentControllerProvider);
  backend_.respond("POST", "/go-api/assessments", 200, "[]");
  (void)enhanced();
  // Changed after the first load, so that a count of 2 can come from nothing but a second
  // statistics fetch.
  backend_.respond("GET", kStatsPath, 200, R"({"assessmentsThisMonth":2})");
  backend_.respond("DELETE", "/go-api/assessments/gone", 204, "");
  test::runUntilComplete(container_.notifier(assessmentControllerProvider).deleteAssessment(Assessment("gone")));
  ASSERT_TRUE(test::runLoopUntil([this] {
    // A reloading provider can still hold its earlier value, so the wait asks for a settled state
    // as well as the new count.
    const auto& value = container_.read(enhancedAnalyticsProvider);
    return value.value() && !value.isLoading() && (*value.value())["assessmentsThisMonth"] == 2;
  }));
  EXPECT_EQ(backend_.requestCount("GET", kStatsPath), 2U);
  EXPECT_EQ(backend_.requestCount("GET", kDistributionPath), 2U);
  EXPECT_EQ(backend_.requestCount("GET", kAnalyticsPath), 1U);
}

}  // namespace
}  // namespace tessarel::analytics_providers_test
