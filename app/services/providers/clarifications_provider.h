#pragma once

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/clarification.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

// The agent's questions about an assessment, in the backend's order. One unreadable record fails the whole list.
// A failure is logged and becomes the value; it is not retried: a new watch or notifyClarificationsChanged loads
// again. Disposed when unwatched: "clarificationsProvider(<id>)".
[[nodiscard]] platform::Future<std::vector<Clarification>> loadClarifications(platform::Ref ref,
                                                                              std::string assessmentId);
extern const platform::FutureProviderFamily<std::vector<Clarification>, std::string> clarificationsProvider;

// An answer was sent: the assessment's list loads afresh for its watchers. Main loop only.
void notifyClarificationsChanged(platform::ProviderContainer& container, const std::string& assessmentId);

}  // namespace tessarel
