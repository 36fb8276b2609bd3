/*
 * Serves a project's proposals through two families that share one builder and differ in lifetime
 * and retries. The builder subscribes to proposal changes and then waits for the API object,
 * itself a provider over the shared HTTP client, so a new client reaches the lists through that
 * watch.
 */
#include "hub/providers/cadix_proposal_providers.h"

#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_proposals_api.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;

Future<std::vector<Proposal>> loadProposals(Ref ref, std::string projectId) {
  Future<std::shared_ptr<CadixProposalsApi>> reading = ref.watchFuture(cadixProposalsApiProvider);
  // This local pointer keeps the API object alive until the fetch ends, even if its provider is
  // rebuilt meanwhile.
  std::shared_ptr<CadixProposalsApi> api = co_await reading;
  Future<std::vector<Proposal>> fetching = api->listProposals(std::move(projectId));
  co_return co_await fetching;
}

Future<std::vector<Proposal>> buildProposals(Ref& ref, const std::string& projectId) {
  platform::rebuildOnChange(ref, record_kind::proposal);
  return loadProposals(ref, projectId);
}

}  // namespace

const platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalProvider =
    platform::FutureProviderFamily<std::vector<Proposal>, std::string>("proposalProvider", buildProposals)
        .autoDispose(false);

// A family of its own has its own members, so a project read through both families is fetched for
// each.
const platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalReadOnceProvider =
    platform::FutureProviderFamily<std::vector<Proposal>, std::string>("proposalReadOnceProvider", buildProposals)
        .noRetry();

const platform::FutureProvider<std::shared_ptr<CadixProposalsApi>> cadixProposalsApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixProposalsApi>>("cadixProposalsApiProvider", [](Ref& ref) {
      return tessarel::loadApiOverClient<std::shared_ptr<CadixProposalsApi>>(ref);
    });

}  // namespace cadix
