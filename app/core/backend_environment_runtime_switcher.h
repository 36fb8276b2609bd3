#pragma once

#include <functional>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kRuntimeSwitchedLog = "Backend environment runtime switched";

// The application-wide slot of the operation that moves the running application to the backend environment now in
// force (a fresh root container, reconfigured identity and storage clients, the view tree mounted again). Start-up
// fills it; the environment selector runs it. Main loop only.
class BackendEnvironmentRuntimeSwitcher {
 public:
  using Operation = std::function<platform::Future<void>()>;

  static void registerSwitcher(Operation operation);
  [[nodiscard]] static bool isRegistered();
  // Runs the registered operation; fails with platform::StateError "Backend environment runtime switcher is not
  // registered" while the slot is empty.
  [[nodiscard]] static platform::Future<void> run();
};

// Moves the running application to the backend environment now in force through the registered switcher, then logs
// "Backend environment runtime switched" with the override's value ("default" for none) and the REST base URL now in
// force. Fails as BackendEnvironmentRuntimeSwitcher::run does.
[[nodiscard]] platform::Future<void> switchBackendEnvironmentRuntime();

}  // namespace tessarel
