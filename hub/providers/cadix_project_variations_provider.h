#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/project_variation.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A project's variations, by project id, in the server's order: GET "/go-api/pm/projects/{id}/variations" on the
// shared HTTP client, the id one encoded segment. An empty body or one that is no array is the empty list. Fetched
// once and kept for the life of the container; read again after every change of a variation (the change hub), which
// the raise and approve flows publish once they succeed, and the register and every open inspector of the project
// follow the reload.
extern const tessarel::platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string>
    cadixProjectVariationsProvider;

// The audit trail of one variation: the finance audit events of the project whose entity is the variation, the
// member of cadixFinanceAuditEventsProvider for that pair, so the finance centre and the inspector share one cache.
// Read again after every change of that variation.
[[nodiscard]] tessarel::platform::FutureProvider<std::vector<CadixFinanceAuditEvent>> variationAuditProvider(
    const std::string& projectId, const std::string& variationId);

// The reads after a lost answer, of the project's variations afresh: whether they hold a variation titled `title`
// that is not among `before` (any, without a before); whether the variation reads approved.
[[nodiscard]] tessarel::platform::Future<bool> variationRaised(tessarel::platform::ProviderContainer* container,
                                                               std::string projectId,
                                                               std::optional<std::set<std::string>> before,
                                                               std::string title);
[[nodiscard]] tessarel::platform::Future<bool> variationApproved(tessarel::platform::ProviderContainer* container,
                                                                 std::string projectId, std::string variationId);

}  // namespace cadix
