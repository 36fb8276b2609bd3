#pragma once

#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

// The one sign-out of the application: out of the cloud identity client, then the authentication controller's local
// clean-up. Fails with the first step's error; nothing is undone then. The container must outlive the call.
[[nodiscard]] platform::Future<void> signOutEverywhere(platform::ProviderContainer& container);

}  // namespace tessarel
