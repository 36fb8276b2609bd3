#pragma once

#include <functional>
#include <string>

#include "shared/src/logging/log_level.h"

namespace tessarel {

// Where a controller of the provider container puts the toasts that tell how its work ended. The view bound to it
// sets one (toastSinkOf in app/widgets/context_extensions.h), so a toast goes to the window that shows the controller
// when the work ends, whichever of its views was rebuilt meanwhile; none drops the toasts.
using ToastSink = std::function<void(UserNotificationSeverity severity, const std::string& text)>;

}  // namespace tessarel
