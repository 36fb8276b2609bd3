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
extern const platform::StateProvider<int> dashboardStatsRefreshProvider;
extern const platform::StateProvider<int> dashboardWorkingHoursRefreshProvider;

// GET "/go-api/dashboard/stats" on the signed-in user's client, refreshed once the counter has risen. A failure is
// logged ("Error fetching dashboard stats: ...") and fails the load with "Failed to load dashboard stats: ...".
[[nodiscard]] platform::Future<DashboardStats> loadDashboardStats(platform::Ref ref);
// The same for "/go-api/dashboard/working-hours", under its own counter and with kDashboardWorkingHoursTimeout.
[[nodiscard]] platform::Future<DashboardWorkingHours> loadDashboardWorkingHours(platform::Ref ref);
// The backend's distribution; any failure is logged and reads as {"No Data": 100.0}, so this never fails.
[[nodiscard]] platform::Future<DamageTypeDistribution> loadDamageTypeDistribution(platform::Ref ref);

// Kept for the run; the HTTP client's retries are the only ones.
extern const platform::FutureProvider<DashboardStats> dashboardStatsProvider;
extern const platform::FutureProvider<DashboardWorkingHours> dashboardWorkingHoursProvider;
// Disposed when unwatched.
extern const platform::FutureProvider<DamageTypeDistribution> damageTypeDistributionProvider;

extern const platform::StateProvider<AssessmentsViewMode> assessmentsViewModeProvider;

}  // namespace tessarel
