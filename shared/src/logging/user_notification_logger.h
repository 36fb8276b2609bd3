#pragma once

#include <string_view>

#include "shared/src/logging/log_level.h"

namespace tessarel {

// Records a message that a toast or snack bar showed to the user: warnings and errors only, with the properties
// "source" and "visibleToUser".
class UserNotificationLogger {
 public:
  static void log(std::string_view message, UserNotificationSeverity severity, std::string_view source) noexcept;
};

}  // namespace tessarel
