#include "hub/providers/cadix_proposal_providers.h"

#include <utility>

#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_proposals_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;

Future<std::vector<Proposal>> loadProposals(Ref ref, std::string projectId) {
  Future<std::shared_ptr<CadixProposalsApi>> reading = ref.watchFuture(cadixProposalsApiProvider);
  std::shared_ptr<CadixProposalsApi> api = co_await reading;
  Future<std::vector<Proposal>> fetching = api->listProposals(std::move(projectId));
  co_return co_await fetching;
}

}  // namespace

const platform::FutureProviderFamily<std::vector<Proposal>, std::string> proposalProvider =
    platform::FutureProviderFamily<std::vector<Proposal>, std::string>(
        "proposalProvider", [](Ref& ref, const std::string& projectId) { return loadProposals(ref, projectId); })
        .autoDispose(false);

const platform::FutureProvider<std::shared_ptr<CadixProposalsApi>> cadixProposalsApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixProposalsApi>>("cadixProposalsApiProvider", [](Ref& ref) {
      return tessarel::loadApiOverClient<std::shared_ptr<CadixProposalsApi>>(ref);
    });

void invalidateProjectProposals(platform::ProviderContainer& container, const std::string& projectId) {
  container.invalidate(proposalProvider(projectId));
}

void invalidateCommittedProjectData(platform::ProviderContainer& container, const std::string& projectId) {
  container.invalidate(cadixAwaitingProvider);
  container.invalidate(issueProvider(projectId));
  container.invalidate(cadixScheduleProjectionProvider(projectId));
  container.invalidate(cadixFinanceLineItemsProvider(projectId));
  invalidateCadixFinanceProject(container, projectId);
  container.invalidate(projectProvider);
  container.invalidate(myTasksProvider);
  container.invalidate(todaysTasksProvider);
}

}  // namespace cadix
