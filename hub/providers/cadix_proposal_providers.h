#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/proposal.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

class CadixProposalsApi;

// Every proposal of a project (by id), decided or not, unfiltered and in reply order; fetched when first watched,
// kept for the life of the container and fetched again after every change of a proposal (the change hub). Waits for
// the shared HTTP client and is rebuilt with a new one.
extern const tessarel::platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalProvider;
// The same list for a reader that gathers every project and must tell a failing one at once: a failed read is not
// tried again until the next change or invalidation. Disposed when unused.
extern const tessarel::platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalReadOnceProvider;

// The proposals client over the shared HTTP client, rebuilt with it. Read once per action.
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixProposalsApi>> cadixProposalsApiProvider;

}  // namespace cadix
