#pragma once

#include "platform/async/future.h"

namespace cadix {

// The module's hook for switching the backend environment at run time. Nothing registers one here, so it always
// fails with StateError "Backend environment runtime switcher is not registered".
[[nodiscard]] tessarel::platform::Future<void> switchBackendEnvironmentRuntime();

}  // namespace cadix
