/*
 * Supplies the team's assessments as a list that rebuilds when assessment records change. Loading
 * runs in an inner coroutine, and the outer one inspects its outcome and turns a failure into a
 * log line and an empty list.
 */
#include "app/services/providers/team_assessments_notifier.h"

#include <exception>
#include <string>

#include "app/services/api/assessments_api.h"
#include "app/services/providers/assessment_ordering.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<Assessment>>> TeamAssessmentsNotifier::build() {
  platform::rebuildOnChange(ref(), record_kinds::assessment);
  return load(ref());
}

platform::Future<std::vector<std::shared_ptr<Assessment>>> TeamAssessmentsNotifier::load(platform::Ref ref) {
  // The user is watched before the first await, and without one the load ends here with no client
  // asked for.
  if (!ref.watch(signedInUserProvider)) co_return std::vector<std::shared_ptr<Assessment>>{};
  // The inner coroutine gathers every failure, from the client to the sort, into one future. It
  // captures nothing and takes `ref` as a parameter, because a parameter is kept in the
  // coroutine's frame whereas captures would die with the temporary lambda.
  platform::Future<std::vector<std::shared_ptr<Assessment>>> attempt =
      [](platform::Ref ref) -> platform::Future<std::vector<std::shared_ptr<Assessment>>> {
    logInfo("🔍 Loading team assessments");
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching = AssessmentsApi(client).getTeamAssessments();
    std::vector<std::shared_ptr<Assessment>> assessments = co_await fetching;
    sortNewestCreatedFirst(assessments);
    logInfo("✅ Loaded " + std::to_string(assessments.size()) + " team assessments");
    co_return assessments;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  // The future has already finished without failure here, so get() just hands over its list.
  if (!failure) co_return attempt.get();
  logError(kTeamAssessmentsLoadFailedLog + describeException(failure).text);
  co_return std::vector<std::shared_ptr<Assessment>>{};
}

const platform::AsyncNotifierProvider<TeamAssessmentsNotifier> teamAssessmentsProvider =
    platform::AsyncNotifierProvider<TeamAssessmentsNotifier>("teamAssessmentsProvider").autoDispose();

}  // namespace tessarel
