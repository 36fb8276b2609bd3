/*
 * Holds one process-wide operation and runs it on request. An empty slot and an exception thrown
 * by the call itself both become failed futures, so a caller has a single error path to handle.
 */
#include "app/core/backend_environment_runtime_switcher.h"

#include <utility>

#include "platform/state/state_error.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// A function-local static exists from its first use, whichever of registration or query comes
// first.
BackendEnvironmentRuntimeSwitcher::Operation& slot() {
  static BackendEnvironmentRuntimeSwitcher::Operation operation;
  return operation;
}

}  // namespace

void BackendEnvironmentRuntimeSwitcher::registerSwitcher(Operation operation) { slot() = std::move(operation); }

bool BackendEnvironmentRuntimeSwitcher::isRegistered() { return static_cast<bool>(slot()); }

platform::Future<void> BackendEnvironmentRuntimeSwitcher::run() {
  if (!slot()) {
    return platform::Future<void>::failed(
        std::make_exception_ptr(platform::StateError("Backend environment runtime switcher is not registered")));
  }
  // The operation can throw before it has a future to return.
  try {
    return slot()();
  } catch (...) {
    return platform::Future<void>::failed(std::current_exception());
  }
}

platform::Future<void> switchBackendEnvironmentRuntime() {
  platform::Future<void> switching = BackendEnvironmentRuntimeSwitcher::run();
  co_await switching;
  // Read after the await, so the line reports the settings in force once the switch is done; a
  // failed switch logs nothing here.
  const std::optional<ConfigEnvironment> override = Config::backendOverride();
  logInfo(kRuntimeSwitchedLog, {{"backendOverride", override ? std::string(override->value()) : std::string("default")},
                                {"goRestUrl", Config::goRestUrl()}});
}

}  // namespace tessarel
