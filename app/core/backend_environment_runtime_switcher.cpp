#include "app/core/backend_environment_runtime_switcher.h"

#include <utility>

#include "platform/state/state_error.h"

namespace tessarel {
namespace {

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
  try {
    return slot()();
  } catch (...) {
    return platform::Future<void>::failed(std::current_exception());
  }
}

}  // namespace tessarel
