/*
 * Loads the dashboard's figures and defines the providers that hold them. Statistics and working
 * hours share one coroutine template, steered by a small table of what differs, and fail with a
 * prefixed message; the damage type distribution has its own load and falls back to a placeholder.
 * Each load awaits the watched HTTP client before its request. Two counters let a view force a
 * refresh: raising one reruns the matching load with a refresh flag in its URL.
 */
#include "app/services/providers/dashboard_providers.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {
namespace {

// What differs between the two figures' loads.
struct FigureLoad {
  // The texts are pointers to literals, so the struct can be constexpr and be copied into a
  // coroutine without lifetime concerns.
  const char* path;
  const char* operationName;
  // Passed to the client as it is; nullopt sets no limit from here.
  std::optional<std::chrono::milliseconds> timeout;
  // Starts the log line, whereas errorPrefix starts the message of the exception thrown to the
  // provider.
  const char* logPrefix;
  const char* errorPrefix;
};

constexpr FigureLoad kStatsLoad{"/go-api/dashboard/stats", "dashboardStats", std::nullopt,
                                "Error fetching dashboard stats: ", "Failed to load dashboard stats: "};
constexpr FigureLoad kWorkingHoursLoad{
    "/go-api/dashboard/working-hours", "dashboardWorkingHours", kDashboardWorkingHoursTimeout,
    "Error fetching dashboard working hours: ", "Failed to load dashboard working hours: "};

// The counter and the client are watched before the first suspension, so a rise of either runs the load again.
template <class Figures>
platform::Future<Figures> loadFigures(platform::Ref ref, int refreshCounter, FigureLoad load) {
  // At 0 the plain URL is requested; from 1 on "?refresh=true" is appended. Nothing here resets
  // the counter, so later reruns for other reasons carry the flag too.
  const bool refresh = refreshCounter > 0;
  // Everything is passed as a parameter, not captured, so it lives in the coroutine's frame across
  // suspensions.
  platform::Future<Figures> attempt = [](platform::Ref ref, FigureLoad load,
                                         bool refresh) -> platform::Future<Figures> {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    const std::string url = goApiUrl(load.path) + (refresh ? "?refresh=true" : "");
    platform::Future<HttpResponse> fetching = client->get(url, load.operationName, {}, load.timeout);
    const HttpResponse response = co_await fetching;
    co_return Figures::fromJson(replyObject(response, "reply"));
  }(std::move(ref), load, refresh);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  // No stack travels with a C++ exception: the type of what was thrown stands in its place.
  const ExceptionText described = describeException(failure);
  logError(load.logPrefix + described.text + ", " + described.typeName);
  // The original exception type ends here; consumers get a runtime_error. A failure text "timed
  // out" becomes "Failed to load dashboard stats: timed out".
  throw std::runtime_error(load.errorPrefix + described.text);
}

}  // namespace

platform::Future<DashboardStats> loadDashboardStats(platform::Ref ref) {
  // Registers the rebuild on assessment changes; the working hours below have no such trigger.
  platform::rebuildOnChange(ref, record_kinds::assessment);
  // This function is no coroutine, so the counter is watched at once, before the future is
  // returned.
  return loadFigures<DashboardStats>(ref, ref.watch(dashboardStatsRefreshProvider), kStatsLoad);
}

platform::Future<DashboardWorkingHours> loadDashboardWorkingHours(platform::Ref ref) {
  return loadFigures<DashboardWorkingHours>(ref, ref.watch(dashboardWorkingHoursRefreshProvider), kWorkingHoursLoad);
}

platform::Future<DamageTypeDistribution> loadDamageTypeDistribution(platform::Ref ref) {
  // Registered before the first co_await, while the provider is still being built.
  platform::rebuildOnChange(ref, record_kinds::assessment);
  platform::Future<DamageTypeDistribution> attempt = [](platform::Ref ref) -> platform::Future<DamageTypeDistribution> {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<DamageTypeDistribution> fetching = DashboardApi(client).getDamageTypeDistribution();
    co_return co_await fetching;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError("Error fetching damage type distribution: " + describeException(failure).text);
  // A failure becomes a normal value, one "No Data" share of 100.0, so the view shows a full chart
  // and not an error. The log line is the only trace of what went wrong.
  co_return DamageTypeDistribution{{"No Data", 100.0}};
}

const platform::StateProvider<int> dashboardStatsRefreshProvider =
    platform::StateProvider<int>("dashboardStatsRefreshProvider", [](platform::Ref&) { return 0; });

// A counter of its own, so refreshing the working hours does not reload the statistics.
const platform::StateProvider<int> dashboardWorkingHoursRefreshProvider =
    platform::StateProvider<int>("dashboardWorkingHoursRefreshProvider", [](platform::Ref&) { return 0; });

// The runtime_error from loadFigures becomes this provider's error, and noRetry leaves it standing
// until something triggers a new load.
const platform::FutureProvider<DashboardStats> dashboardStatsProvider =
    platform::FutureProvider<DashboardStats>("dashboardStatsProvider", [](platform::Ref& ref) {
      return loadDashboardStats(ref);
    }).noRetry();

const platform::FutureProvider<DashboardWorkingHours> dashboardWorkingHoursProvider =
    platform::FutureProvider<DashboardWorkingHours>("dashboardWorkingHoursProvider", [](platform::Ref& ref) {
      return loadDashboardWorkingHours(ref);
    }).noRetry();

// Has no noRetry, unlike the two above: its load turns failures into the placeholder value.
const platform::FutureProvider<DamageTypeDistribution> damageTypeDistributionProvider =
    platform::FutureProvider<DamageTypeDistribution>("damageTypeDistributionProvider", [](platform::Ref& ref) {
      return loadDamageTypeDistribution(ref);
    }).autoDispose();

const platform::StateProvider<AssessmentsViewMode> assessmentsViewModeProvider =
    platform::StateProvider<AssessmentsViewMode>("assessmentsViewModeProvider",
                                                 [](platform::Ref&) { return AssessmentsViewMode::grid; });

}  // namespace tessarel
