#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

class Assessment;

// The dashboard's page size; the backend's pages of one page of the list are asked for by first and offset.
inline constexpr std::int64_t kAssessmentPageSize = 50;

// How many assessments the signed-in user has (project management left out): the pages of 200 counted until one
// holds fewer. 0 while nobody is signed in. Kept for the run; an invalidation counts again.
class AssessmentTotalCount : public platform::AsyncNotifier<std::int64_t> {
 public:
  [[nodiscard]] platform::Future<std::int64_t> build() override;

 private:
  [[nodiscard]] static platform::Future<std::int64_t> count(platform::Ref ref);
};

extern const platform::AsyncNotifierProvider<AssessmentTotalCount> assessmentTotalCountProvider;

// The 1-based page `page` of the signed-in user's assessments, kAssessmentPageSize of them, in the backend's order.
// Fails with ApiError "User not logged in" ("NOT_AUTHENTICATED") while nobody is signed in; pages below 1 read as 1.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<Assessment>>> loadAssessmentPage(platform::Ref ref,
                                                                                            std::int64_t page);

// Disposed when unwatched; writers of assessments invalidate the whole family.
extern const platform::FutureProviderFamily<std::vector<std::shared_ptr<Assessment>>, std::int64_t>
    paginatedAssessmentsProvider;

}  // namespace tessarel
