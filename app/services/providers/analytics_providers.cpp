/*
 * Fetches the backend's analytics JSON and builds a second, richer object by setting the damage
 * distribution and the monthly statistics on it. The richer load takes its base from
 * analyticsDataProvider instead of calling the API itself, and it watches each of its three
 * sources, so a change in one of them builds it anew. Both loads do their work in an inner
 * coroutine and turn its failure into a runtime_error with a prefix of their own.
 */
#include "app/services/providers/analytics_providers.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/services/api/dashboard_api.h"
#include "app/services/providers/dashboard_providers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

platform::Future<Json> loadAnalyticsData(platform::Ref ref) {
  platform::Future<Json> attempt = [](platform::Ref ref) -> platform::Future<Json> {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Json> fetching = DashboardApi(client).getAnalytics();
    co_return co_await fetching;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  throw std::runtime_error("Failed to load analytics data: " + describeException(failure).text);
}

platform::Future<Json> loadEnhancedAnalytics(platform::Ref ref) {
  platform::Future<Json> attempt = [](platform::Ref ref) -> platform::Future<Json> {
    auto analyticsLoad = ref.watchFuture(analyticsDataProvider);
    // A separate object, so the keys set below do not reach into the value that
    // analyticsDataProvider gives its other watchers. A failure here was already wrapped once by
    // loadAnalyticsData and is wrapped again below.
    Json enhanced = co_await analyticsLoad;
    auto distributionLoad = ref.watchFuture(damageTypeDistributionProvider);
    const DamageTypeDistribution distribution = co_await distributionLoad;
    auto statsLoad = ref.watchFuture(dashboardStatsProvider);
    const DashboardStats stats = co_await statsLoad;

    // Starting from an explicit object makes an empty distribution come out as {} and not as null.
    // The finished object replaces a "damageDistribution" the backend sent as a whole; the two are
    // not merged.
    Json shares = Json::object();
    for (const auto& [damageType, share] : distribution) shares[damageType] = share;
    enhanced["damageDistribution"] = std::move(shares);
    enhanced["assessmentsThisMonth"] = stats.assessmentsThisMonth;
    enhanced["assessmentsLastMonth"] = stats.assessmentsLastMonth;
    enhanced["lineItemsThisMonth"] = stats.lineItemsThisMonth;
    enhanced["lineItemsLastMonth"] = stats.lineItemsLastMonth;
    enhanced["filesImagesThisMonth"] = stats.filesImagesThisMonth;
    enhanced["filesImagesLastMonth"] = stats.filesImagesLastMonth;
    co_return enhanced;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  throw std::runtime_error("Failed to load enhanced analytics: " + describeException(failure).text);
}

// The lambda gets ref by reference, but the load takes it by value, so the coroutine has its own
// Ref to use after it suspends.
const platform::FutureProvider<Json> analyticsDataProvider =
    platform::FutureProvider<Json>("analyticsDataProvider", [](platform::Ref& ref) { return loadAnalyticsData(ref); })
        .autoDispose()
        .noRetry();

const platform::FutureProvider<Json> enhancedAnalyticsProvider =
    platform::FutureProvider<Json>("enhancedAnalyticsProvider",
                                   [](platform::Ref& ref) { return loadEnhancedAnalytics(ref); })
        .autoDispose()
        .noRetry();

}  // namespace tessarel
