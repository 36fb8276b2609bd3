#pragma once

#include <functional>

#include "platform/async/future.h"

namespace tessarel {

// The dynamic loader's calls, as the running process resolves them, so that tests can stand in.
struct DynamicLoader {
  std::function<void*(const char* file, int flags)> open;
  std::function<const char*()> lastError;

  // "dlopen" and "dlerror" looked up among the symbols of the running process.
  [[nodiscard]] static DynamicLoader ofProcess();
};

// RTLD_NOW | RTLD_GLOBAL | RTLD_DEEPBIND: libmpv binds to its own dependencies first, so that another Lua runtime
// in the process cannot take their place.
inline constexpr int kLibmpvPreloadFlags = 266;

// Loads libmpv into the process before the audio back end opens it, trying "libmpv.so", "libmpv.so.2" and
// "libmpv.so.1" and stopping at the first that loads (its handle is never closed). The loader runs on a worker
// thread, as libmpv brings a hundred libraries that must not hold up the window's frames; the outcome is logged on
// the main loop. A missing library is only logged; only a failure of the loader call itself fails the future.
[[nodiscard]] platform::Future<void> preloadLibmpv(DynamicLoader loader = DynamicLoader::ofProcess());

}  // namespace tessarel
