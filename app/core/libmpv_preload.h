#pragma once

#include <functional>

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
// "libmpv.so.1" and stopping at the first that loads (its handle is never closed). On the main loop: the libraries
// libmpv brings run their initialisers, which must not race the toolkit. A missing library is only logged; only a
// failure of the loader call itself propagates.
void preloadLibmpv(const DynamicLoader& loader = DynamicLoader::ofProcess());

}  // namespace tessarel
