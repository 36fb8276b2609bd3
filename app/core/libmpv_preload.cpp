#include "app/core/libmpv_preload.h"

#include <dlfcn.h>

#include <array>
#include <string>

#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

static_assert((RTLD_NOW | RTLD_GLOBAL | RTLD_DEEPBIND) == kLibmpvPreloadFlags);

constexpr std::array<const char*, 3> kLibraryNames = {"libmpv.so", "libmpv.so.2", "libmpv.so.1"};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's dlopen interceptor aborts the process on RTLD_DEEPBIND, so sanitizer builds load without it.
constexpr int kFlagsInUse = kLibmpvPreloadFlags & ~RTLD_DEEPBIND;
#else
constexpr int kFlagsInUse = kLibmpvPreloadFlags;
#endif

using OpenFunction = void* (*)(const char*, int);
using ErrorFunction = char* (*)();

}  // namespace

DynamicLoader DynamicLoader::ofProcess() {
  auto* open = reinterpret_cast<OpenFunction>(dlsym(RTLD_DEFAULT, "dlopen"));
  auto* lastError = reinterpret_cast<ErrorFunction>(dlsym(RTLD_DEFAULT, "dlerror"));
  return {[open](const char* file, int flags) { return open(file, flags); },
          [lastError]() -> const char* { return lastError(); }};
}

void preloadLibmpv(const DynamicLoader& loader) {
  for (const char* name : kLibraryNames) {
    if (loader.open(name, kFlagsInUse) != nullptr) {
      logInfo(std::string("Pre-loaded ") + name + " with RTLD_DEEPBIND for audio playback");
      return;
    }
    // Read so that the next attempt starts clean; its text is for debug output, which this build drops.
    (void)loader.lastError();
  }
  logWarning(
      "libmpv could not be pre-loaded with RTLD_DEEPBIND; audio playback may crash if another Lua runtime is present "
      "in the process");
}

}  // namespace tessarel
