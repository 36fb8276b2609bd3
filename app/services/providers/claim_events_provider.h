#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"

namespace tessarel {

class Event;

// The kept claims list behind a sign-in check: fails "Exception: User not authenticated" while nobody is signed
// in. Agent claim tools invalidate it; the claims screens page allEventsControllerProvider instead.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<Event>>> loadSignedInEvents(platform::Ref ref);

extern const platform::FutureProvider<std::vector<std::shared_ptr<Event>>> eventsProvider;

}  // namespace tessarel
