#pragma once

#include <memory>

#include "platform/state/state_provider.h"
#include "shared/src/models/user.h"

namespace tessarel {

// The signed-in user's record as the assessment lists read it; none while nobody is signed in. The sign-in
// controller sets it whenever the session changes; the providers that watch it are rebuilt for the new user.
inline const auto signedInUserProvider = platform::StateProvider<std::shared_ptr<User>>(
    "signedInUserProvider", [](platform::Ref&) { return std::shared_ptr<User>(); });

}  // namespace tessarel
