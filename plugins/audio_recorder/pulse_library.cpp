#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>

// The table's members keep PulseAudio's own names: the header's call redirects are for the recorder alone.
#define TESSAREL_PULSE_NO_REDIRECTS
#include "engine/library_set.h"
#include "plugins/audio_recorder/pulse_library.h"

namespace tessarel::plugins {
namespace {

PulseLibrary open() {
  PulseLibrary opened;
  // The GLib main loop adapter brings libpulse itself.
  engine::LibrarySet libraries({"libpulse-mainloop-glib.so.0", "libpulse.so.0"}, "sound server");
#define TESSAREL_PULSE_BIND(name)                                               \
  opened.name = reinterpret_cast<decltype(opened.name)>(libraries.find(#name)); \
  if (opened.name == nullptr) {                                                 \
    opened.failure = libraries.failure();                                       \
    return opened;                                                              \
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
