#pragma once

#include "platform/state/state_provider.h"

namespace tessarel {

// Raising it makes the user's product (rate) lists reload. Until the rate book brings its own, a counter that the
// calibration chat raises.
extern const platform::StateProvider<int> userProductsVersionProvider;

}  // namespace tessarel
