/*
 * Checks analytics tracking through the log records it leaves behind. The fixture notes how full
 * the shared log buffer is, runs one fixed sequence of calls and looks only at what was added: in
 * production the records are compared one by one, in the other environments there must be none. A
 * separate test covers the push service's deregistration at sign-out.
 */
#include "app/core/analytics_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/push_notification_service.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace tessarel::analytics_service_test {
namespace {

class AnalyticsServiceTest : public testing::Test {
 protected:
  AnalyticsServiceTest() {
    test::startRecordingLogs();
    // The logging service is a shared instance, so records may be buffered already; this index
    // lets records() skip them.
    first_ = AppLoggingService::instance().bufferedRecords().size();
  }

  // Every record logged since the test began.
  [[nodiscard]] std::vector<Json> records() const {
    const auto& all = AppLoggingService::instance().bufferedRecords();
    return {all.begin() + static_cast<std::ptrdiff_t>(first_), all.end()};
  }

  // The caller's properties of a record, in their order.
  [[nodiscard]] static Json propertiesOf(const Json& record) {
    // Keeps everything from the key "event" onwards, which drops the fields the logger puts before
    // it. A record without that key gives an empty object.
    Json properties = Json::object();
    bool caller = false;
    for (const auto& [key, value] : record.items()) {
      if (key == "event") caller = true;
      if (caller) properties[key] = value;
    }
    return properties;
  }

  // Six calls but five expected records: clearing the user id leaves none. The expected list
  // follows the order of the other five.
  void trackEverything() {
    AnalyticsService& analytics = AnalyticsService::instance();
    test::runUntilComplete(analytics.setUserId(std::nullopt));
    test::runUntilComplete(analytics.trackLogin(std::nullopt));
    test::runUntilComplete(analytics.trackLogin("sub-1"));
    test::runUntilComplete(analytics.setUserId("sub-1"));
    test::runUntilComplete(analytics.trackSignUp("new@example.com"));
    test::runUntilComplete(analytics.trackGoogleAdsConversion());
  }

  std::size_t first_ = 0;
};

TEST_F(AnalyticsServiceTest, InProductionEachEventIsOneLogRecordWithItsProperties) {
  // The test does not set the environment itself, so it stops here if production is not the one in
  // effect.
  ASSERT_TRUE(Config::isProduction());
  trackEverything();

  const std::vector<Json> logged = records();
  ASSERT_EQ(logged.size(), 5u);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"login", R"({"event":"login","method":"cognito"})"},
      {"login", R"({"event":"login","method":"cognito","prop_user_id":"sub-1"})"},
      {"user_identified", R"({"event":"user_identified","prop_user_id":"sub-1"})"},
      {"sign_up", R"({"event":"sign_up","method":"cognito","prop_user_id":"new@example.com"})"},
      {"conversion", R"({"event":"conversion","conversion_type":"sign_up","send_to":""})"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(logged[i]["message"], std::string(kAnalyticsTrackedLog) + expected[i].first + " tracked");
    EXPECT_EQ(logged[i]["level"], "info");
    EXPECT_EQ(propertiesOf(logged[i]), Json::parse(expected[i].second)) << logged[i].dump();
  }
}

class OutsideProduction : public AnalyticsServiceTest, public testing::WithParamInterface<ConfigEnvironment::Member> {};

TEST_P(OutsideProduction, NothingIsRecorded) {
  // The override must have completed before tracking starts, and the assertion below confirms that
  // it took effect.
  test::runUntilComplete(Config::setBackendOverride(ConfigEnvironment(GetParam())));
  ASSERT_FALSE(Config::isProduction());
  trackEverything();
  EXPECT_TRUE(records().empty());
}

INSTANTIATE_TEST_SUITE_P(Environments, OutsideProduction,
                         testing::Values(ConfigEnvironment::dev, ConfigEnvironment::test));

TEST(PushNotificationServiceTest, TheSignOutDeregistrationCompletesAtOnceAndQuietly) {
  platform::Future<void> deregistering = PushNotificationService::deregisterAndReset();
  // Read without running the loop, so the future has to be ready on return.
  EXPECT_TRUE(deregistering.isReady());
  EXPECT_FALSE(deregistering.hasError());
}

}  // namespace
}  // namespace tessarel::analytics_service_test
