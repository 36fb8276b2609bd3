#pragma once

#include <functional>
#include <string>
#include <vector>

struct EngineHostApi;

namespace tessarel {

namespace platform {
class ChannelTransport;
class DesktopDropClient;
class FileSelectorClient;
class UrlLauncherClient;
}  // namespace platform

// The application's platform services over the engine host's channels, registered once before the start-up body
// and kept for the process. Main loop only.
class PlatformServices {
 public:
  struct Registration {
    std::string service;
    std::function<void()> perform;
  };

  // Runs each registration in order. One that throws is reported on standard error with the service's name and
  // the error, and the rest still run; gives the names of the failed ones.
  static std::vector<std::string> registerAll(const std::vector<Registration>& registrations);

  // The engine host transport, then the application's services in registration order: file selection dialogs,
  // URL launching (the identity client's way to the hosted sign-in page), desktop drops, then the realtime speech
  // recogniser's channel.
  static void registerApplicationServices(const EngineHostApi& host);

  // std::logic_error before registration.
  [[nodiscard]] static platform::ChannelTransport& transport();
  [[nodiscard]] static platform::FileSelectorClient& fileSelector();
  [[nodiscard]] static platform::UrlLauncherClient& urlLauncher();
  [[nodiscard]] static platform::DesktopDropClient& desktopDrop();
};

}  // namespace tessarel
