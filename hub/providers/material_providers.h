#pragma once

#include <string>
#include <unordered_set>

#include "hub/models/material_extra.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

// The ids of a project's issues that stand on any of its purchase orders, whatever the order's state: GET
// "/go-api/pm/projects/{id}/purchase-orders" on the shared HTTP client, the id one encoded segment. Each order's
// "lines" and "lineItems" elements count by their "lineItem"."id", or by their own "id" when they carry a
// "lineItemType"; a reply that is no array is the empty set. Kept for the life of the container and read again after
// every change of a purchase order (the change hub): a consolidation raises one, a delete drops one.
extern const tessarel::platform::FutureProviderFamily<std::unordered_set<std::string>, std::string>
    materialOrderedProvider;

// The required-by dates and purchase quantities of a project's issues (materialExtrasFromJson): GET
// "/go-api/pm/projects/{id}/issues" once the project's issue list is there, and again each time that list is
// rebuilt. A failed issue list fails it too.
extern const tessarel::platform::FutureProviderFamily<MaterialExtras, std::string> materialExtrasProvider;

}  // namespace cadix
