#pragma once

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"

namespace tessarel {

// The backend's analytics object as it came, key order kept. Fails with "Failed to load analytics data: ..." for
// any failure, a body that is no object included; logs nothing.
[[nodiscard]] platform::Future<Json> loadAnalyticsData(platform::Ref ref);
// The analytics object with "damageDistribution" and the six monthly counts set on top of it (in place where the
// backend sent the key, appended otherwise). The sources are awaited one after the other: analytics, distribution,
// statistics. Fails with "Failed to load enhanced analytics: ..." when the analytics or the statistics fail.
[[nodiscard]] platform::Future<Json> loadEnhancedAnalytics(platform::Ref ref);

// Both are disposed when unwatched; the HTTP client's retries are the only ones.
extern const platform::FutureProvider<Json> analyticsDataProvider;
extern const platform::FutureProvider<Json> enhancedAnalyticsProvider;

}  // namespace tessarel
