#pragma once

#include <functional>

namespace tessarel::platform {

// Runs `task` on the default GMainContext in a later iteration, never inline. Tasks run in the order they were
// posted. Callable from any thread; this is how worker results and future continuations reach the main loop.
void postToMainLoop(std::function<void()> task);

}  // namespace tessarel::platform
