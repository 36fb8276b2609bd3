/*
 * Sends a warning or error the user saw on to logWarning or logError under a fixed prefix; another
 * severity, such as success, falls through both branches. The strings are built inside the try
 * block because their allocation can throw.
 */
#include "shared/src/logging/user_notification_logger.h"

#include <string>

#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void UserNotificationLogger::log(std::string_view message, UserNotificationSeverity severity,
                                 std::string_view source) noexcept {
  try {
    const LogProperties properties = {{"source", std::string(source)}, {"visibleToUser", "true"}};
    if (severity == UserNotificationSeverity::warning) {
      logWarning(kUserVisibleWarningLog + std::string(message), properties);
    } else if (severity == UserNotificationSeverity::error) {
      logError(kUserVisibleErrorLog + std::string(message), properties);
    }
  } catch (...) {
  }
}

}  // namespace tessarel
