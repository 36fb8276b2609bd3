#pragma once

namespace tessarel::platform {

// Ends at once every ownership destroyLater (owned_work.h) still holds. What holds state that is about to go (a
// provider container being disposed) calls it first, so that nothing waiting for its turn outlives what its
// destructor reaches. Main loop only.
void releasePendingNow();

}  // namespace tessarel::platform
