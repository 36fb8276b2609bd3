#pragma once

#include <memory>

#include "app/core/auth_controller.h"
#include "platform/state/provider.h"
#include "shared/src/models/user.h"

namespace tessarel {

// The signed-in user's record as the assessment lists read it: the user the sign-in controller's state carries,
// none while nobody is signed in; the providers that watch it are rebuilt whenever the session changes.
extern const platform::Provider<std::shared_ptr<User>> signedInUserProvider;

}  // namespace tessarel
