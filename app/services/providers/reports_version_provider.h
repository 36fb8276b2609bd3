#pragma once

#include "platform/state/state_provider.h"

namespace tessarel {

class Assessment;

// Bumped by 1 whenever an assessment's reports changed; the report views reload on every change. Kept.
extern const platform::StateProvider<int> reportsVersionProvider;

// Reports of the assessment changed elsewhere (the agent, the change stream): starts the report controller's reload
// of that assessment's reports and bumps the counter at once, whether the reload works or not.
void notifyReportsChanged(const platform::Ref& ref, const Assessment& assessment);

}  // namespace tessarel
