#pragma once

#include <chrono>

#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

// The fixed wording of its log line, for the code and its tests alike.
inline constexpr const char* kSignOutDroppedSavesLog = "Signed out before these saves reached the server: ";

// How long the saves under way get to reach the server before a sign-out goes on without them.
inline constexpr platform::Clock::Duration kSignOutDrainLimit = std::chrono::seconds(5);

// The one sign-out of the application: the saves under way are flushed and waited for (at most 5 s; what was left is
// logged), then out of the cloud identity client, then the authentication controller's local clean-up, which ends
// the user's session in the container. Fails with the identity step's error; nothing is undone then. The container
// must outlive the call.
[[nodiscard]] platform::Future<void> signOutEverywhere(platform::ProviderContainer& container);

}  // namespace tessarel
