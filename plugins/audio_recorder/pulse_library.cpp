#include <dlfcn.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>

#include <array>

// The table's members keep PulseAudio's own names: the header's call redirects are for the recorder alone.
#define TESSAREL_PULSE_NO_REDIRECTS
#include "plugins/audio_recorder/pulse_library.h"

namespace tessarel::plugins {
namespace {

// The GLib main loop adapter brings libpulse itself.
constexpr std::array<const char*, 2> kLibraryFiles = {"libpulse-mainloop-glib.so.0", "libpulse.so.0"};

PulseLibrary open() {
  PulseLibrary opened;
  std::array<void*, kLibraryFiles.size()> handles{};
  for (std::size_t index = 0; index < kLibraryFiles.size(); ++index) {
    // Never closed: a later recording uses them again.
    handles[index] = dlopen(kLibraryFiles[index], RTLD_NOW | RTLD_LOCAL);
    if (handles[index] == nullptr) {
      const char* reason = dlerror();
      opened.failure = std::string("The sound server library ") + kLibraryFiles[index] + " cannot be opened" +
                       (reason != nullptr ? std::string(": ") + reason : std::string());
      return opened;
    }
  }
  const auto find = [&handles](const char* name) -> void* {
    for (void* handle : handles) {
      if (void* found = dlsym(handle, name)) return found;
    }
    return nullptr;
  };
#define TESSAREL_PULSE_BIND(name)                                     \
  opened.name = reinterpret_cast<decltype(opened.name)>(find(#name)); \
  if (opened.name == nullptr) {                                       \
    opened.failure = "The sound server libraries lack " #name;        \
    return opened;                                                    \
  }
  TESSAREL_PULSE_FUNCTIONS(TESSAREL_PULSE_BIND)
#undef TESSAREL_PULSE_BIND
  return opened;
}

}  // namespace

const PulseLibrary& pulseLibrary() {
  static const PulseLibrary library = open();
  return library;
}

}  // namespace tessarel::plugins
