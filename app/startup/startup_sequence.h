#pragma once

#include <filesystem>
#include <functional>

#include "app/core/libmpv_preload.h"
#include "app/startup/application_root.h"
#include "platform/async/future.h"
#include "platform/media/audio_playback_backend.h"

typedef struct _GtkContainer GtkContainer;

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFileCacheDisabledLog =
    "[FileCacheService] disabled (cache lock held by another instance)";

// What the start-up runs against: the engine's view and the process's loader by default, stand-ins in tests.
struct StartupOptions {
  // Where the root view goes.
  GtkContainer* view = nullptr;
  // The root view of a container; TessarelApp without one.
  ApplicationRoot::RootViewFactory makeRootView;
  DynamicLoader loader = DynamicLoader::ofProcess();
  platform::AudioPlaybackBackend::Opener openAudioLibrary = &platform::AudioPlaybackBackend::dlopenNow;
  std::function<std::filesystem::path()> documentsDirectory;
};

// Turns the started process into the running application: logging, the backend choice, the audio and storage
// set-up, the identity and storage clients, the root container and the root view, each step awaited before the
// next. An error escaping a step ends the start-up without a root view and goes to the crash hooks. Runs once per
// process, on the main loop.
class StartupSequence {
 public:
  // Installs the crash hooks and starts run() inside them; returns at once.
  static void main(StartupOptions options);

  // The start-up body. Also registers the backend switch: a fresh root container (the global one at once), the
  // identity and storage clients reconfigured, then the view tree mounted on the new container and the older ones
  // disposed. A failed reconfiguration reaches the switch's caller and leaves the old tree mounted.
  [[nodiscard]] static platform::Future<void> run(StartupOptions options);

  // The root of the running application; null before run() made it.
  [[nodiscard]] static ApplicationRoot* root();
};

}  // namespace tessarel
