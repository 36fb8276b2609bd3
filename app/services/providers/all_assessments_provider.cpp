/*
 * Collects a user's assessments page by page and sorts them once at the end. A change of user or
 * of an assessment record loads them afresh. The fetching runs in an inner coroutine, so that the
 * missing-user error and failed requests leave through the same wrapping below; a failure on a
 * later page discards the pages already fetched.
 */
#include "app/services/providers/all_assessments_provider.h"

#include <exception>

#include "app/services/providers/assessment_ordering.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<Assessment>>> loadAllAssessments(platform::Ref ref) {
  const std::shared_ptr<User> user = ref.watch(signedInUserProvider);
  platform::rebuildOnChange(ref, record_kinds::assessment);
  platform::Future<std::vector<std::shared_ptr<Assessment>>> attempt =
      [](std::shared_ptr<User> user) -> platform::Future<std::vector<std::shared_ptr<Assessment>>> {
    // The caller sees this under the code ASSESSMENT_FETCH_ERROR, with this error kept as the
    // cause.
    if (!user) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    std::vector<std::shared_ptr<Assessment>> all;
    for (std::int64_t offset = 0;; offset += kAllAssessmentsPageSize) {
      platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching =
          UserApi::getAssessments(*user, kAllAssessmentsPageSize, offset);
      const std::vector<std::shared_ptr<Assessment>> page = co_await fetching;
      all.insert(all.end(), page.begin(), page.end());
      // A short page is the last. When the total is an exact multiple of the page size, one more
      // request returns an empty page and ends the loop.
      if (static_cast<std::int64_t>(page.size()) < kAllAssessmentsPageSize) break;
    }
    // Sorted after the last page, since the order must hold across pages.
    sortNewestCreatedFirst(all);
    co_return all;
  }(std::move(user));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  const std::shared_ptr<const ApiError> error = ApiErrorHandler::handleException(failure);
  throw ApiError("Failed to fetch all assessments: " + error->message(), "ASSESSMENT_FETCH_ERROR", failure);
}

const platform::FutureProvider<std::vector<std::shared_ptr<Assessment>>> allAssessmentsProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<Assessment>>>(
        "allAssessmentsProvider", [](platform::Ref& ref) { return loadAllAssessments(ref); })
        .autoDispose();

}  // namespace tessarel
