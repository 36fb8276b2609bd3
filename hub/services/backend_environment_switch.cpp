/*
 * Returns a future that has already failed, so the error arrives through the future rather than as
 * a throw from the call.
 */
#include "hub/services/backend_environment_switch.h"

#include <exception>

#include "platform/state/state_error.h"

namespace cadix {

tessarel::platform::Future<void> switchBackendEnvironmentRuntime() {
  return tessarel::platform::Future<void>::failed(std::make_exception_ptr(
      tessarel::platform::StateError("Backend environment runtime switcher is not registered")));
}

}  // namespace cadix
