/*
 * Gathers the proposals of many projects into one queue. The loader waits for the project list,
 * starts a read per project, and lets each read file its result under the project's index; once
 * all are back, it walks them in order of arrival and keeps the proposals that qualify.
 */
#include "hub/providers/quote_intake_queue_provider.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;

// Each project's proposal list, or its failure, and the order in which they came back.
struct IntakeArrivals {
  // Lists and failures share the index of the project; an arrival fills one of the two. If three
  // projects answer as 2, 0, 1, the order holds {2, 0, 1}.
  std::vector<std::optional<std::vector<Proposal>>> lists;
  std::vector<std::exception_ptr> failures;
  std::vector<std::size_t> order;
};

Future<void> intakeArrival(Future<std::vector<Proposal>> reading, std::shared_ptr<IntakeArrivals> arrivals,
                           std::size_t index) {
  // A failure is stored instead of thrown, so one project cannot end the wait for the others.
  if (std::exception_ptr failure = co_await platform::failureOf(reading)) {
    arrivals->failures[index] = std::move(failure);
  } else {
    arrivals->lists[index] = reading.get();
  }
  arrivals->order.push_back(index);
}

Future<std::vector<QuoteIntakeItem>> loadQuoteIntakeQueue(Ref ref) {
  Future<ProjectNotifier::Projects> listing = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects listed = co_await listing;
  std::vector<ProjectNotifier::Project> projects;
  for (const ProjectNotifier::Project& project : listed) {
    // Later code dereferences the id without a check, so entries without one are left out here.
    if (project && project->id) projects.push_back(project);
  }
  auto arrivals = std::make_shared<IntakeArrivals>();
  // Sized before the reads start, because arrivals write by index.
  arrivals->lists.resize(projects.size());
  arrivals->failures.resize(projects.size());
  std::vector<Future<void>> waits;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    waits.push_back(intakeArrival(ref.watchFuture(proposalProvider(*projects[i]->id)), arrivals, i));
  }
  // Waiting by index does not disturb the order of arrival, which intakeArrival() records.
  for (Future<void>& wait : waits) co_await wait;
  std::vector<QuoteIntakeItem> queue;
  for (const std::size_t index : arrivals->order) {
    const tessarel::Assessment& project = *projects[index];
    if (arrivals->failures[index]) {
      tessarel::logWarning("Quote intake: proposals failed for " + *project.id + ": " +
                           tessarel::describeException(arrivals->failures[index]).text);
      continue;
    }
    for (Proposal& proposal : *arrivals->lists[index]) {
      if (entersQuoteIntake(proposal)) queue.push_back(quoteIntakeItem(project, std::move(proposal)));
    }
  }
  co_return queue;
}

}  // namespace

const platform::FutureProvider<std::vector<QuoteIntakeItem>> quoteIntakeQueueProvider(
    "quoteIntakeQueueProvider", [](Ref& ref) { return loadQuoteIntakeQueue(ref); });

}  // namespace cadix
