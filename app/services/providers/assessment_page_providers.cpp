/*
 * Serves the signed-in user's assessments page by page, together with their total number. Both
 * parts watch the user and the assessment change signal, so signing in or changing a record makes
 * them load again. The total is found by reading pages until a short one arrives, independently of
 * the page being shown.
 */
#include "app/services/providers/assessment_page_providers.h"

#include <algorithm>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

platform::Future<std::int64_t> AssessmentTotalCount::build() {
  platform::rebuildOnChange(ref(), record_kinds::assessment);
  return count(ref());
}

platform::Future<std::int64_t> AssessmentTotalCount::count(platform::Ref ref) {
  const std::shared_ptr<User> user = ref.watch(signedInUserProvider);
  // Signed out counts as zero here, whereas loading a page in that state is an error.
  if (!user) co_return 0;
  std::int64_t total = 0;
  for (std::int64_t offset = 0;; offset += kAllAssessmentsPageSize) {
    platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching =
        UserApi::getAssessments(*user, kAllAssessmentsPageSize, offset);
    const std::vector<std::shared_ptr<Assessment>> page = co_await fetching;
    total += static_cast<std::int64_t>(page.size());
    // A page that is not full is the last. If the page size were 100, 250 assessments would take
    // three requests, and 200 would also take three, the last one empty.
    if (static_cast<std::int64_t>(page.size()) < kAllAssessmentsPageSize) break;
  }
  co_return total;
}

platform::Future<std::vector<std::shared_ptr<Assessment>>> loadAssessmentPage(platform::Ref ref, std::int64_t page) {
  const std::shared_ptr<User> user = ref.watch(signedInUserProvider);
  // Registered before the sign-in check, so a page that failed for lack of a user still follows
  // later changes.
  platform::rebuildOnChange(ref, record_kinds::assessment);
  if (!user) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
  // Pages count from 1, and zero or a negative number is read as page 1. Page 3 skips two full
  // pages.
  const std::int64_t offset = (std::max<std::int64_t>(page, 1) - 1) * kAssessmentPageSize;
  platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching =
      UserApi::getAssessments(*user, kAssessmentPageSize, offset);
  co_return co_await fetching;
}

const platform::AsyncNotifierProvider<AssessmentTotalCount> assessmentTotalCountProvider =
    platform::AsyncNotifierProvider<AssessmentTotalCount>("assessmentTotalCountProvider");

const platform::FutureProviderFamily<std::vector<std::shared_ptr<Assessment>>, std::int64_t>
    paginatedAssessmentsProvider =
        platform::FutureProviderFamily<std::vector<std::shared_ptr<Assessment>>, std::int64_t>(
            "paginatedAssessmentsProvider",
            [](platform::Ref& ref, const std::int64_t& page) { return loadAssessmentPage(ref, page); });

}  // namespace tessarel
