#pragma once

#include <string_view>

#include "shared/src/logging/log_level.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUserVisibleErrorLog = "User-visible error: ";
inline constexpr const char* kUserVisibleWarningLog = "User-visible warning: ";

// Records a message that a toast or snack bar showed to the user: warnings and errors only, with the properties
// "source" and "visibleToUser".
class UserNotificationLogger {
 public:
  static void log(std::string_view message, UserNotificationSeverity severity, std::string_view source) noexcept;
};

}  // namespace tessarel
