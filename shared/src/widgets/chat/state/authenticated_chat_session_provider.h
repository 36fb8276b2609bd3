#pragma once

#include "platform/state/provider.h"
#include "shared/src/api/auth_controller_seam.h"

namespace tessarel {

// "authenticatedChatSessionProvider": whether the chat panels may draw and connect, recomputed whenever the
// signed-in user changes.
extern const platform::Provider<bool> authenticatedChatSessionProvider;

}  // namespace tessarel
