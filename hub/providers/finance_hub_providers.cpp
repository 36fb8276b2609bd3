/*
 * Derives two values for the finance views from the module's project list: the currency to write
 * amounts in, and the number of proposals waiting on a decision. Both watch projectProvider, so a
 * new list recomputes them, but they treat a failed list differently: the currency falls back to a
 * default, while the count fails with it. The count then reads each identified project's proposals
 * through a bounded window and adds up the outcomes once the reads have ended.
 */
#include "hub/providers/finance_hub_providers.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/bounded_fan_out.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Enough to hide the round trips of a long project list without flooding the backend.
constexpr std::size_t kProposalReadsInFlight = 6;

std::string financeCurrency(platform::Ref& ref) {
  const auto& projects = ref.watch(projectProvider);
  if (projects.value()) {
    for (const ProjectNotifier::Project& project : *projects.value()) {
      // Currencies of null, "  " and " AUD " give "AUD": the null is passed over here, the blank
      // one by the check after trimming.
      if (!project || !project->currency) continue;
      std::string code(tessarel::trimText(*project->currency));
      if (!code.empty()) return code;
    }
  }
  return "NZD";
}

std::int64_t openCount(const std::vector<Proposal>& proposals) {
  return std::count_if(proposals.begin(), proposals.end(), [](const Proposal& proposal) {
    // The state alone does not settle it: of three proposals in the proposed state, one decided
    // and one suppressed, only the third counts.
    return proposal.state == ProposalState::proposed && !proposal.decision &&
           proposal.policyOutcome != PolicyOutcome::blocked && proposal.policyOutcome != PolicyOutcome::suppressed;
  });
}

platform::Future<FinanceOpenProposals> loadOpenProposals(platform::Ref ref) {
  platform::Future<ProjectNotifier::Projects> listing = ref.watchFuture(projectProvider);
  // A failed list is rethrown here and ends the whole load; only the reads per project are
  // tolerated.
  const ProjectNotifier::Projects projects = co_await listing;
  std::vector<std::string> ids;
  for (const ProjectNotifier::Project& project : projects) {
    if (project && project->id) ids.push_back(*project->id);
  }
  // Watching a member starts its fetch, so the reads are started through a window.
  platform::Future<std::vector<platform::FanOutOutcome<std::vector<Proposal>>>> reads =
      platform::boundedFanOut<std::vector<Proposal>>(ids.size(), kProposalReadsInFlight, [ref, ids](std::size_t index) {
        // The first failure is the answer: the count is shown partial rather than waiting out the retries.
        return ref.watchFuture(proposalReadOnceProvider(ids[index]));
      });
  const std::vector<platform::FanOutOutcome<std::vector<Proposal>>> outcomes = co_await reads;
  FinanceOpenProposals open;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].value) {
      open.count += openCount(*outcomes[i].value);
      continue;
    }
    // Outcomes stand in the order of ids, so ids[i] names the failed project. Reads giving 2 open,
    // a failure and 1 open end as count 3 with partial set.
    tessarel::logWarning("Open-proposal read failed for project " + ids[i] + ": " +
                         tessarel::errorText(outcomes[i].error));
    open.partial = true;
  }
  co_return open;
}

}  // namespace

const platform::Provider<std::string> cadixCompanyCurrencyProvider("cadixCompanyCurrencyProvider", financeCurrency);

const platform::FutureProvider<FinanceOpenProposals> financeOpenProposalsProvider("financeOpenProposalsProvider",
                                                                                  [](platform::Ref& ref) {
                                                                                    // The coroutine takes its Ref by value, so it keeps
                                                                                    // a copy of its own across its waits.
                                                                                    return loadOpenProposals(ref);
                                                                                  });

}  // namespace cadix
