#pragma once

#include <chrono>

#include "app/services/api/dashboard_api.h"
#include "app/services/providers/dashboard_stats.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// How long the working hours may take: the backend sums them over every session of two months.
inline constexpr std::chrono::milliseconds kDashboardWorkingHoursTimeout = std::chrono::seconds(120);

// The layout of the dashboard's assessment cards, for the run only.
enum class AssessmentsViewMode { grid, list };

// Raised by one to make the backend compute the figures afresh: from then on every load asks for "?refresh=true".
inline const auto dashboardStatsRefreshProvider =
    platform::StateProvider<int>("dashboardStatsRefreshProvider", [](platform::Ref&) { return 0; });
inline const auto dashboardWorkingHoursRefreshProvider =
    platform::StateProvider<int>("dashboardWorkingHoursRefreshProvider", [](platform::Ref&) { return 0; });

// GET "/go-api/dashboard/stats" on the signed-in user's client, refreshed once the counter has risen. A failure is
// logged ("Error fetching dashboard stats: ...") and fails the load with "Failed to load dashboard stats: ...".
[[nodiscard]] platform::Future<DashboardStats> loadDashboardStats(platform::Ref ref);
// The same for "/go-api/dashboard/working-hours", under its own counter and with kDashboardWorkingHoursTimeout.
[[nodiscard]] platform::Future<DashboardWorkingHours> loadDashboardWorkingHours(platform::Ref ref);
// The backend's distribution; any failure is logged and reads as {"No Data": 100.0}, so this never fails.
[[nodiscard]] platform::Future<DamageTypeDistribution> loadDamageTypeDistribution(platform::Ref ref);

// Kept for the run; the HTTP client's retries are the only ones.
inline const auto dashboardStatsProvider =
    platform::FutureProvider<DashboardStats>("dashboardStatsProvider", [](platform::Ref& ref) {
      return loadDashboardStats(ref);
    }).noRetry();
inline const auto dashboardWorkingHoursProvider =
    platform::FutureProvider<DashboardWorkingHours>("dashboardWorkingHoursProvider", [](platform::Ref& ref) {
      return loadDashboardWorkingHours(ref);
    }).noRetry();
// Disposed when unwatched.
inline const auto damageTypeDistributionProvider =
    platform::FutureProvider<DamageTypeDistribution>("damageTypeDistributionProvider", [](platform::Ref& ref) {
      return loadDamageTypeDistribution(ref);
    }).autoDispose();

inline const auto assessmentsViewModeProvider = platform::StateProvider<AssessmentsViewMode>(
    "assessmentsViewModeProvider", [](platform::Ref&) { return AssessmentsViewMode::grid; });

}  // namespace tessarel
