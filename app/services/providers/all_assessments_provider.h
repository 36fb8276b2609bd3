#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"

namespace tessarel {

class Assessment;

inline constexpr std::int64_t kAllAssessmentsPageSize = 200;

// Every assessment of the signed-in user, newest createdAt first: pages of 200 until one holds fewer. Fails with
// ApiError "Failed to fetch all assessments: <message>" ("ASSESSMENT_FETCH_ERROR"), also while nobody is signed in.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<Assessment>>> loadAllAssessments(platform::Ref ref);

// Disposed when unwatched; an invalidation fetches again on the next read.
extern const platform::FutureProvider<std::vector<std::shared_ptr<Assessment>>> allAssessmentsProvider;

}  // namespace tessarel
