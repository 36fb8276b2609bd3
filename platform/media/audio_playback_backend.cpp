/*
 * Finds libmpv, opens it at run time and keeps the handle, or the reason for failure, in one
 * process-wide state. initialize() opens at once, while openOnFirstUse() stores the opener for
 * openPending(), which isAvailable() and requireLibrary() run before they look at the state. The
 * state has no lock, so calls belong on one thread.
 */
#include "platform/media/audio_playback_backend.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tessarel::platform {
namespace {

constexpr std::array<const char*, 3> kLibraryNames = {"libmpv.so", "libmpv.so.2", "libmpv.so.1"};

struct BackendState {
  void* library = nullptr;
  std::optional<std::string> failure;
  // Set by openOnFirstUse until the first use runs it.
  AudioPlaybackBackend::Opener pending;
};

BackendState& backend() {
  static BackendState state;
  return state;
}

void* openFirst(const AudioPlaybackBackend::Opener& open) {
  // An empty variable counts as unset, and a named file that does not open still falls through to
  // the usual names.
  if (const char* named = std::getenv(AudioPlaybackBackend::kLibraryPathVariable); named && *named) {
    if (void* library = open(named)) return library;
  }
  for (const char* name : kLibraryNames) {
    if (void* library = open(name)) return library;
  }
  return nullptr;
}

// Runs the opening openOnFirstUse left, once; its failure stays in the state.
void openPending() {
  BackendState& state = backend();
  if (!state.pending) return;
  // initialize() clears state.pending before it calls the opener, so the opener is moved into a
  // local first; passing the member itself would leave an empty function to call.
  const AudioPlaybackBackend::Opener open = std::exchange(state.pending, nullptr);
  try {
    AudioPlaybackBackend::initialize(open);
  } catch (const AudioPlaybackUnavailable&) {
  }
}

}  // namespace

void AudioPlaybackBackend::initialize(const Opener& open) {
  BackendState& state = backend();
  state.pending = nullptr;
  state.library = openFirst(open);
  if (state.library) {
    state.failure.reset();
    return;
  }
  state.failure = kMissingLibrary;
  std::printf(
      "Audio playback needs libmpv. Install it with your distribution's package manager (on Debian or Ubuntu: apt "
      "install libmpv2), or name the library file in %s.\n",
      kLibraryPathVariable);
  std::fflush(stdout);
  throw AudioPlaybackUnavailable(kMissingLibrary);
}

void AudioPlaybackBackend::openOnFirstUse(Opener open) {
  BackendState& state = backend();
  state = {};
  state.pending = std::move(open);
}

bool AudioPlaybackBackend::isAvailable() {
  openPending();
  return backend().library != nullptr;
}

void* AudioPlaybackBackend::requireLibrary() {
  openPending();
  const BackendState& state = backend();
  // The fallback text covers a call made before either initialize() or openOnFirstUse().
  if (!state.library) throw AudioPlaybackUnavailable(state.failure.value_or("Audio playback is not initialised"));
  return state.library;
}

void* AudioPlaybackBackend::dlopenNow(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW); }

}  // namespace tessarel::platform
