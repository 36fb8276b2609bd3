#pragma once

#include "platform/state/provider.h"

namespace tessarel::platform {

// A Ref of the container itself, for views and controllers that hand one to code written against providers
// (adapters, seams). Kept for the container's life, so a Ref read from it stays usable across awaits.
extern const Provider<Ref> containerRefProvider;

}  // namespace tessarel::platform
