/*
 * Serves the dashboard's figures from the seed store. The monthly counts are worked out at each
 * request by turning creation times into month numbers and comparing them with the current one,
 * while the other figures are read from stored records. serveDashboard registers the paths through
 * one local helper, so the sign-in check and the reply format are the same for all of them.
 */
#include "tools/dev_backend/dashboard_replies.h"

#include <glib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/clock.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kFiguresCollection = "dashboardFigures";

// A month as year * 12 + month - 1, so that the previous month is one less.
std::optional<int> localMonthOf(GDateTime* time) {
  if (time == nullptr) return std::nullopt;
  GDateTime* local = g_date_time_to_local(time);
  // Year 2, month 1 gives 2 * 12 + 1 - 1 = 24, and year 1, month 12 gives 23, so the step over a
  // new year needs no special case.
  const int month = g_date_time_get_year(local) * 12 + g_date_time_get_month(local) - 1;
  g_date_time_unref(local);
  return month;
}

std::optional<int> recordMonth(const Json& record) {
  const Json* created = findValue(record, "createdAt");
  if (created == nullptr || !created->is_string()) return std::nullopt;
  // With no default time zone given, GLib returns null for a text without an offset as well as for
  // a malformed one. Such a record has no month.
  GDateTime* time = g_date_time_new_from_iso8601(created->get_ref<const std::string&>().c_str(), nullptr);
  const std::optional<int> month = localMonthOf(time);
  if (time != nullptr) g_date_time_unref(time);
  return month;
}

// The records of the collections created in `month` and in the month before it.
std::pair<std::int64_t, std::int64_t> countsIn(const SeedStore& store, std::initializer_list<const char*> collections,
                                               int month) {
  std::pair<std::int64_t, std::int64_t> counts{0, 0};
  for (const char* collection : collections) {
    // A snapshot is a saved copy, not an assessment of its own.
    for (const Json* record : store.select(collection, {{"snapshotOf", nullptr}})) {
      const std::optional<int> created = recordMonth(*record);
      // An empty optional equals no number, so a record without a usable date is left out of both
      // counts.
      if (created == month) ++counts.first;
      if (created == month - 1) ++counts.second;
    }
  }
  return counts;
}

test::FakeResponse figuresReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

Json figuresRecord(const SeedStore& store, const char* id) {
  const Json* record = store.find(kFiguresCollection, id);
  // A seed without this record still gets a 200 with an empty object.
  if (record == nullptr) return Json::object();
  Json figures = *record;
  figures.erase("id");
  return figures;
}

}  // namespace

Json dashboardMonthlyCounts(const SeedStore& store, std::int64_t nowWallMillis) {
  GDateTime* now = g_date_time_new_from_unix_utc(nowWallMillis / 1000);
  const int month = localMonthOf(now).value_or(0);
  g_date_time_unref(now);
  const auto assessments = countsIn(store, {"assessments"}, month);
  const auto lineItems = countsIn(store, {"lineItems"}, month);
  const auto filesImages = countsIn(store, {"images", "files"}, month);
  return Json{{"assessmentsThisMonth", assessments.first}, {"assessmentsLastMonth", assessments.second},
              {"lineItemsThisMonth", lineItems.first},     {"lineItemsLastMonth", lineItems.second},
              {"filesImagesThisMonth", filesImages.first}, {"filesImagesLastMonth", filesImages.second}};
}

void serveDashboard(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // The handlers outlive this call, so they hold their own copies of signedIn and answer. `rest`
  // is captured by reference because it is only needed while registering.
  const auto route = [&rest, signedIn](const char* path, std::function<Json()> answer) {
    rest.on("GET", path, [signedIn, answer = std::move(answer)](const test::FakeRequest& request) {
      if (!signedIn(request)) return figuresReply(401, Json{{"error", "Unauthorized"}});
      return figuresReply(200, answer());
    });
  };
  // The clock is read inside the handler, so a backend left running over the end of a month moves
  // on to the new one.
  route("/go-api/dashboard/stats",
        [&store] { return dashboardMonthlyCounts(store, platform::Clock::current().wallMillis()); });
  route("/go-api/dashboard/working-hours", [&store] { return figuresRecord(store, "working-hours"); });
  route("/go-api/dashboard/damage-type-distribution", [&store] {
    const Json record = figuresRecord(store, "distribution");
    const Json* shares = readObject(record, "distribution");
    // The key is present even when the record or its shares are missing; the value is then an
    // empty object.
    return Json{{"distribution", shares ? *shares : Json::object()}};
  });
  route("/go-api/dashboard/analytics", [&store] { return figuresRecord(store, "analytics"); });
}

}  // namespace tessarel::devbackend
