#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kTeamAssessmentsLoadFailedLog = "❌ Error loading team assessments: ";

class Assessment;

// The assessments of the signed-in user's team, newest createdAt first: the first 200, project management left out.
// Empty while nobody is signed in; a failure is logged and gives an empty list, never an error.
class TeamAssessmentsNotifier : public platform::AsyncNotifier<std::vector<std::shared_ptr<Assessment>>> {
 public:
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Assessment>>> build() override;

 private:
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Assessment>>> load(platform::Ref ref);
};

extern const platform::AsyncNotifierProvider<TeamAssessmentsNotifier> teamAssessmentsProvider;

}  // namespace tessarel
