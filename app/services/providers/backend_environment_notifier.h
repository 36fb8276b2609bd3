#pragma once

#include <functional>
#include <optional>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/config/config_environment.h"

namespace tessarel {

struct BackendEnvironmentState {
  // The stored override; none for "Default".
  std::optional<ConfigEnvironment> selected;
  bool selectorVisible = false;
  // From the stored choice until the restart onto it has ended.
  bool switching = false;
  int versionTaps = 0;
  // Switches that ended in a restart.
  int restarts = 0;
};

// The sign-in screen's hidden backend environment selector: ten taps on the version reveal it (for good), and a
// choice is stored, then the application restarts onto it. Main loop only; work resumed after the container
// disposed the notifier changes nothing.
class BackendEnvironmentNotifier : public platform::Notifier<BackendEnvironmentState> {
 public:
  static constexpr int kVersionTaps = 10;
  using Step = std::function<platform::Future<void>()>;

  [[nodiscard]] BackendEnvironmentState build() override { return {}; }

  // The stored override and whether the selector was revealed; the tap count starts again. A failed read is logged
  // and leaves the state as it is. Never fails.
  [[nodiscard]] platform::Future<void> load();
  // The tenth tap reveals the selector and stores that it did (a failed store is logged; it shows all the same).
  void tapVersion();
  // Stores `choice`, switches, awaits `shown` (the switching page on screen) and then `restart`. A failure is logged
  // and ends the switch; a choice that was stored stays selected. Once `owner` (the screen that asked) is cancelled
  // the switch goes on unseen: the restart replaces that screen. Never fails.
  [[nodiscard]] platform::Future<void> switchTo(std::optional<ConfigEnvironment> choice,
                                                platform::CancellationToken owner, Step shown, Step restart);

 private:
  [[nodiscard]] static platform::Future<void> runLoad(BackendEnvironmentNotifier* self,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> revealSelector(BackendEnvironmentNotifier* self,
                                                             platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSwitch(BackendEnvironmentNotifier* self,
                                                        platform::CancellationToken token,
                                                        platform::CancellationToken owner,
                                                        std::optional<ConfigEnvironment> choice, Step shown,
                                                        Step restart);

  platform::CancellationScope scope_;
};

extern const platform::NotifierProvider<BackendEnvironmentNotifier> backendEnvironmentNotifierProvider;

}  // namespace tessarel
