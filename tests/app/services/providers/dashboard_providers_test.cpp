/*
 * Drives the dashboard providers against a fake HTTP backend and checks both the values they
 * produce and the requests they send. A test installs a canned reply, watches a provider to keep
 * it alive, then runs the event loop until the provider's future settles. The recorded query
 * strings show whether a load was a plain one or asked the server for a refresh. Timeouts are
 * measured on the fixture's clock, which a test can step by hand or let run on by itself.
 */
#include "app/services/providers/dashboard_providers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_wrapper.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::dashboard_providers_test {
namespace {

constexpr const char* kStatsPath = "/go-api/dashboard/stats";
constexpr const char* kHoursPath = "/go-api/dashboard/working-hours";
constexpr const char* kDistributionPath = "/go-api/dashboard/damage-type-distribution";

class DashboardProvidersTest : public test::ProvidersTest {
 protected:
  // Statistics and working hours get a default reply here. The distribution has none, so a test
  // that loads it must install its own first.
  DashboardProvidersTest() {
    backend_.respond("GET", kStatsPath, 200, R"({"assessmentsThisMonth":4})");
    backend_.respond("GET", kHoursPath, 200, R"({"workingHoursThisMonth":12.5,"workingHoursLastMonth":3})");
  }

  // The queries of the requests to `path`, oldest first.
  std::vector<std::string> queriesOf(const std::string& path) const {
    // A request without a query contributes an empty string, so the size counts requests while the
    // contents tell plain loads from refreshes.
    std::vector<std::string> queries;
    for (const auto& request : backend_.requests()) {
      if (request.path == path) queries.push_back(request.query);
    }
    return queries;
  }
  template <class P>
  auto loaded(const P& provider) {
    return test::runUntilComplete(container_.future(provider), std::chrono::minutes(1));
  }
  template <class P>
  std::string failureOf(const P& provider) {
    // The load has to fail with a std::runtime_error; the text of that error is what the caller
    // gets back.
    return test::failureMessageOf<std::runtime_error>(container_.future(provider));
  }
  void raise(const platform::StateProvider<int>& counter) {
    // Adding one changes the counter's value, which is what makes the provider that depends on it
    // load again.
    container_.notifier(counter).update([](int& value) { ++value; });
  }
};

TEST_F(DashboardProvidersTest, EachFigureAsksForARefreshOnlyOnceItsOwnCounterHasRisen) {
  // The subscriptions look unused, but they keep both providers alive until the end of the test,
  // so a raised counter can trigger a reload with nobody asking for one.
  const auto stats = watch(dashboardStatsProvider);
  const auto hours = watch(dashboardWorkingHoursProvider);
  EXPECT_EQ(loaded(dashboardStatsProvider).assessmentsThisMonth, 4);
  EXPECT_EQ(loaded(dashboardWorkingHoursProvider).workingHoursThisMonth, 12.5);

  raise(dashboardStatsRefreshProvider);
  // The initial load is request one, so a count of two means the reload has started. The load that
  // follows lets it finish before the invalidation below.
  EXPECT_TRUE(test::runLoopUntil([this] { return queriesOf(kStatsPath).size() == 2; }));
  (void)loaded(dashboardStatsProvider);
  // An invalidation, as after a creation, keeps asking for the refresh.
  container_.invalidate(dashboardStatsProvider);
  EXPECT_TRUE(test::runLoopUntil([this] { return queriesOf(kStatsPath).size() == 3; }));
  (void)loaded(dashboardStatsProvider);
  // The counter was still untouched at the first load, hence the empty query. It rose once and
  // stays risen, so both later loads carry the flag, although only one of them was caused by the
  // rise.
  EXPECT_EQ(queriesOf(kStatsPath), (std::vector<std::string>{"", "refresh=true", "refresh=true"}));
  EXPECT_EQ(queriesOf(kHoursPath), (std::vector<std::string>{""}));

  raise(dashboardWorkingHoursRefreshProvider);
  EXPECT_TRUE(test::runLoopUntil([this] { return queriesOf(kHoursPath).size() == 2; }));
  EXPECT_EQ(queriesOf(kHoursPath).back(), "refresh=true");
  // The statistics keep their three requests, so raising the working hours counter reloads nothing
  // but the working hours.
  EXPECT_EQ(queriesOf(kStatsPath).size(), 3U);
}

TEST_F(DashboardProvidersTest, StatisticsReadEveryCountAsATruncatedNumberAndMissingOnesAsZero) {
  const auto stats = watch(dashboardStatsProvider);
  // Replaces the fixture's default before the loop has run, so the first load already sees an
  // empty object and not the count of 4.
  backend_.respond("GET", kStatsPath, 200, "{}");
  EXPECT_EQ(loaded(dashboardStatsProvider), DashboardStats{});
  backend_.respond("GET", kStatsPath, 200,
                   R"({"assessmentsThisMonth":3.7,"assessmentsLastMonth":2,"lineItemsThisMonth":10,)"
                   R"("lineItemsLastMonth":null,"filesImagesThisMonth":6,"filesImagesLastMonth":1})");
  container_.invalidate(dashboardStatsProvider);
  // Waiting for the second request makes sure the invalidation has taken effect before the value
  // is read again.
  test::runLoopUntil([this] { return queriesOf(kStatsPath).size() == 2; });
  // 3.7 is cut to 3 and not rounded to 4, and the null count becomes 0 just as an absent one does.
  EXPECT_EQ(loaded(dashboardStatsProvider), (DashboardStats{3, 2, 10, 0, 6, 1}));
}

TEST_F(DashboardProvidersTest, AnUnreadableOrFailedStatisticsReplyIsLoggedAndFailsTheLoad) {
  struct Case {
    const char* name;
    unsigned status;
    const char* body;
  };
  // Three ways to fail: a success status with no body, a server error, and valid JSON that is an
  // array where an object is needed.
  const std::vector<Case> cases{{"empty 200", 200, ""}, {"500", 500, R"({"error":"down"})"}, {"text", 200, "[1]"}};
  for (const Case& c : cases) {
    backend_.respond("GET", kStatsPath, c.status, c.body);
    container_.invalidate(dashboardStatsProvider);
    // This subscription ends with each pass, so every case is watched afresh.
    const auto stats = watch(dashboardStatsProvider);
    const std::string message = failureOf(dashboardStatsProvider);
    EXPECT_TRUE(message.starts_with("Failed to load dashboard stats: ")) << c.name << ": " << message;
    // The message must go on after the prefix, so the underlying cause has to be part of it.
    EXPECT_GT(message.size(), std::string("Failed to load dashboard stats: ").size()) << c.name;
    EXPECT_NE(lastRecordMatching({"error", "Error fetching dashboard stats: ", {}}), nullptr) << c.name;
  }
}

TEST_F(DashboardProvidersTest, WorkingHoursWaitTwoMinutesWhileStatisticsTimeOutAtTheClientsDefault) {
  // The handler captures a copy of the hold, yet releasing this one lets the reply go, so the
  // copies share their state.
  test::FakeHold slow;
  backend_.on("GET", kHoursPath, [slow](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"workingHoursThisMonth":7})", .hold = slow};
  });
  // From here the clock moves only when the test advances it, so the wait is exactly 100 seconds.
  clock_.setAutoAdvance(false);
  const auto hours = watch(dashboardWorkingHoursProvider);
  // The request must be under way before the clock moves; otherwise the 100 seconds would pass
  // before its timeout began to count.
  ASSERT_TRUE(test::runLoopUntil([this] { return queriesOf(kHoursPath).size() == 1; }));
  clock_.advance(std::chrono::seconds(100));
  slow.release();
  EXPECT_EQ(loaded(dashboardWorkingHoursProvider).workingHoursThisMonth, 7.0);
  // Still one request: 100 seconds lie within the two minutes, so the wait caused neither a
  // failure nor a retry.
  EXPECT_EQ(queriesOf(kHoursPath).size(), 1U);

  // Nothing keeps a handle to this hold, so the test never releases the reply and the load can end
  // only by timing out.
  backend_.on("GET", kStatsPath, [](const test::FakeRequest&) { return test::FakeResponse{.hold = test::FakeHold()}; });
  // The clock has to run by itself again, since nothing below steps it through the timeouts.
  clock_.setAutoAdvance(true);
  const auto start = clock_.now();
  const auto stats = watch(dashboardStatsProvider);
  const std::string message = failureOf(dashboardStatsProvider);
  EXPECT_TRUE(message.starts_with("Failed to load dashboard stats: ")) << message;
  EXPECT_NE(message.find("timed out"), std::string::npos) << message;
  // The first attempt gave up at the client's default; its retries are the client's own.
  EXPECT_GE(clock_.now() - start, HttpClientWrapper::kDefaultTimeout);
}

TEST_F(DashboardProvidersTest, TheDistributionIsTheRepliesSharesAndNoDataWhenItFails) {
  backend_.respond("GET", kDistributionPath, 200, R"({"distribution":{"Water Damage":60,"Other":40.5}})");
  {
    // The inner scope ends this subscription, which leaves the provider unwatched before the
    // failing reply is installed.
    const auto watching = watch(damageTypeDistributionProvider);
    EXPECT_EQ(loaded(damageTypeDistributionProvider),
              (DamageTypeDistribution{{"Water Damage", 60.0}, {"Other", 40.5}}));
  }
  // Unwatched, it is dropped: the next watcher fetches anew.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  backend_.respond("GET", kDistributionPath, 500, "{}");
  const auto watching = watch(damageTypeDistributionProvider);
  // A failed request does not fail this future. It completes with a single "No Data" share of 100,
  // so the log record is the only trace of the error.
  EXPECT_EQ(loaded(damageTypeDistributionProvider), (DamageTypeDistribution{{"No Data", 100.0}}));
  EXPECT_NE(lastRecordMatching({"error", "Error fetching damage type distribution: ", {}}), nullptr);
}

TEST_F(DashboardProvidersTest, CardsStartInTheGridLayout) {
  EXPECT_EQ(container_.read(assessmentsViewModeProvider), AssessmentsViewMode::grid);
}

}  // namespace
}  // namespace tessarel::dashboard_providers_test
