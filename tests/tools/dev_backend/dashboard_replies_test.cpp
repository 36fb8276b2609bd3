// The development backend's dashboard figures: counts from the records' creation dates, the seeded figures as they
// are.

#include "tools/dev_backend/dashboard_replies.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::devbackend::dashboard_replies_test {
namespace {

// Noon keeps the moment inside the intended day, and so inside the intended month, when it is
// written as UTC, for zone offsets below twelve hours. The GDateTime is owned here and released.
std::int64_t localNoonMillis(int year, int month, int day) {
  GDateTime* local = g_date_time_new_local(year, month, day, 12, 0, 0);
  const std::int64_t millis = g_date_time_to_unix(local) * 1000;
  g_date_time_unref(local);
  return millis;
}

// Whole seconds are enough, as the callers pass local noon. GLib allocates the text, so it is
// copied before being freed.
std::string utcText(std::int64_t millis) {
  GDateTime* time = g_date_time_new_from_unix_utc(millis / 1000);
  gchar* text = g_date_time_format_iso8601(time);
  std::string made = text;
  g_free(text);
  g_date_time_unref(time);
  return made;
}

TEST(DashboardRepliesTest, TheMonthlyCountsComeFromTheRecordsCreatedThisMonthAndTheLast) {
  SeedStore store = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  // A month far ahead of every seeded record.
  const std::int64_t now = localNoonMillis(2090, 3, 15);
  // With no record near that month the counts are still present and zero. The names of the counts
  // are streamed, so a wrong one is identified.
  const Json none = dashboardMonthlyCounts(store, now);
  for (const auto& [key, count] : none.items()) EXPECT_EQ(count, 0) << key;

  // Creates the record first and then overwrites its createdAt in place, which moves it into the
  // month under test.
  const auto add = [&store](const char* collection, std::int64_t at) {
    const std::string id = store.create(collection, Json::object())["id"].get<std::string>();
    (*store.findMutable(collection, id))["createdAt"] = utcText(at);
  };
  add("assessments", localNoonMillis(2090, 3, 1));
  add("assessments", localNoonMillis(2090, 2, 28));
  add("lineItems", localNoonMillis(2090, 3, 2));
  add("lineItems", localNoonMillis(2090, 3, 3));
  add("images", localNoonMillis(2090, 3, 4));
  add("files", localNoonMillis(2090, 2, 4));
  add("files", localNoonMillis(2090, 1, 4));
  // Images and files are added into one figure: one image in March gives 1 for this month, one
  // file in February gives 1 for the last, and the January file counts in neither. Comparing the
  // dumped text also fixes the order of the members.
  EXPECT_EQ(dashboardMonthlyCounts(store, now).dump(),
            R"({"assessmentsThisMonth":1,"assessmentsLastMonth":1,"lineItemsThisMonth":2,"lineItemsLastMonth":0,)"
            R"("filesImagesThisMonth":1,"filesImagesLastMonth":1})");
  // January's previous month is December of the year before.
  add("assessments", localNoonMillis(2089, 12, 31));
  EXPECT_EQ(dashboardMonthlyCounts(store, localNoonMillis(2090, 1, 10))["assessmentsLastMonth"], 1);
}

// One client carries the token the predicate accepts and the other a different one. The first
// reads the stored figures, also with the refresh query, and the second must end in an ApiError.
TEST(DashboardRepliesTest, TheSeededFiguresAnswerSignedInRequestsWithOrWithoutRefresh) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  test::FakeBackend rest;
  SeedStore store = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  serveDashboard(rest, store, [](const test::FakeRequest& request) {
    return request.headers.get("Authorization") == std::string("Bearer dashboard-token");
  });
  const TokenFunction tokens = [] {
    return platform::Future<std::optional<std::string>>::ready(std::string("dashboard-token"));
  };
  HttpClientWrapper client(tokens, tokens);
  const auto body = [&](const std::string& path) {
    return test::runUntilComplete(client.get(rest.baseUrl() + path), std::chrono::seconds(10)).json().value_or(Json());
  };
  EXPECT_EQ(body("/go-api/dashboard/working-hours").dump(),
            R"({"workingHoursThisMonth":46.5,"workingHoursLastMonth":38.25})");
  EXPECT_EQ(body("/go-api/dashboard/stats?refresh=true").size(), 6U);
  const Json distribution = body("/go-api/dashboard/damage-type-distribution");
  // Labels are gathered in reply order, which is not alphabetical, so the order stored in the seed
  // has to survive.
  std::vector<std::string> labels;
  for (const auto& [label, share] : distribution["distribution"].items()) labels.push_back(label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Water Damage", "Storm Damage", "Fire Damage", "Structural Damage", "Other"}));
  const Json analytics = body("/go-api/dashboard/analytics");
  EXPECT_EQ(analytics["monthlyTrend"].size(), 6U);
  // The seed record's own id must not leak into the figures.
  EXPECT_FALSE(analytics.contains("id"));

  HttpClientWrapper stranger([] { return platform::Future<std::optional<std::string>>::ready(std::string("other")); },
                             [] { return platform::Future<std::optional<std::string>>::ready(std::string("other")); });
  EXPECT_THROW(
      (void)test::runUntilComplete(stranger.get(rest.baseUrl() + "/go-api/dashboard/stats"), std::chrono::seconds(60)),
      ApiError);
}

}  // namespace
}  // namespace tessarel::devbackend::dashboard_replies_test
