#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/proposal.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixProposalsApi;

// Every proposal of a project (by id), decided or not, unfiltered and in reply order; fetched when first watched,
// kept for the life of the container and fetched again only after invalidateProjectProposals. Waits for the shared
// HTTP client and is rebuilt with a new one.
extern const tessarel::platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalProvider;

// The proposals client over the shared HTTP client, rebuilt with it. Read once per action.
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixProposalsApi>> cadixProposalsApiProvider;

// After every decision and undo, for the proposal's project.
void invalidateProjectProposals(tessarel::platform::ProviderContainer& container, const std::string& projectId);
// After every decision and undo: what a committed value can change, in this order: the awaiting counts, the
// project's issues, schedule projection, finance line items and the six of invalidateCadixFinanceProject, the
// project list, my tasks and today's tasks.
void invalidateCommittedProjectData(tessarel::platform::ProviderContainer& container, const std::string& projectId);

}  // namespace cadix
