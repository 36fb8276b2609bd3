#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/project_variation.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A project's variations, by project id, in the server's order: GET "/go-api/pm/projects/{id}/variations" on the
// shared HTTP client, the id one encoded segment. An empty body or one that is no array is the empty list. Fetched
// once and kept for the life of the container; the raise and approve flows invalidate it after they succeed, and
// the register and every open inspector of the project follow the reload.
extern const tessarel::platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string>
    cadixProjectVariationsProvider;

// The audit trail of one variation: the finance audit events of the project whose entity is the variation, the
// member of cadixFinanceAuditEventsProvider for that pair, so the finance centre and the inspector share one cache.
// Kept until an approval of the variation invalidates it.
[[nodiscard]] tessarel::platform::FutureProvider<std::vector<CadixFinanceAuditEvent>> variationAuditProvider(
    const std::string& projectId, const std::string& variationId);

}  // namespace cadix
