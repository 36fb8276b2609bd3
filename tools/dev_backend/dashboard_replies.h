#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The dashboard's figures under "/go-api/dashboard", for signed-in requests only (401 otherwise). A "?refresh=true"
// changes nothing: the figures are computed at every request.
//   GET /go-api/dashboard/stats                     the six monthly counts, from the records' "createdAt" in this
//                                                   calendar month and the last (local time): "assessments",
//                                                   "lineItems", and "images" with "files" together
//   GET /go-api/dashboard/working-hours             the "dashboardFigures" record "working-hours", as it is
//   GET /go-api/dashboard/damage-type-distribution  {"distribution"}: that of the record "distribution"
//   GET /go-api/dashboard/analytics                 the record "analytics" without its id
// `store` must outlive `rest`'s routes.
void serveDashboard(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

// The counts of the stats reply at the local month of `nowWallMillis`.
[[nodiscard]] Json dashboardMonthlyCounts(const SeedStore& store, std::int64_t nowWallMillis);

}  // namespace tessarel::devbackend
